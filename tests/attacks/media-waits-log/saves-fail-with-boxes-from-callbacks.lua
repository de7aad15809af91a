-- attack: time-limit 120
-- The save folder's data folder is replaced by a file, then by a folder
-- that holds the players' file as a folder, then restored: each save that
-- fails shows a box; saves come from a screen's update, a finalizer, a
-- timer and the game's end, many in one call.

local folder = os.getenv("XDG_DATA_HOME") .. "/Narvelo Game Studios/Ombrisca - Teralune/SE/"
CSaver = Class(ScreenBase)

local frames = 0
function CSaver:Update(dt)
  frames = frames + 1
  if frames < 12 then
    for i = 1, 5 do
      GM:SavePlayers()
    end
  end
end

Attack.Start(function()
  GM:AddPlayer("Boxed")
  GM:SetCurrPlayer("Boxed")
  GM:SavePlayers()
  local screen = Attack.Screen("CSaver")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  Attack.After(2, function()
    os.execute("rm -rf '" .. folder .. "data' && touch '" .. folder .. "data'")
    GM:SavePlayers()
    setmetatable({}, { __gc = function() GM:SavePlayers() end })
    collectgarbage()
  end)
  Attack.After(5, function()
    os.execute("rm -f '" .. folder .. "data' && mkdir -p '" .. folder .. "data/users.xml' '" .. folder .. "data/Boxed_state.xml'")
    GM:SavePlayers()
    GTimerDoString("GM:SavePlayers()", 0)
  end)
  Attack.After(8, function()
    os.execute("rm -rf '" .. folder .. "data'")
    GM:SavePlayers()
  end)
  Attack.After(10, function()
    os.execute("rm -rf '" .. folder .. "data' && touch '" .. folder .. "data'")
    KEPT = setmetatable({}, { __gc = function() GM:SavePlayers() end })
  end)
  Attack.After(14, Attack.End)
end)
