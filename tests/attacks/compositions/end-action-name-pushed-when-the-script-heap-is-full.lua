-- attack: app.ini ScriptMemoryLimit=16
-- A sequence whose end action has a name of 2 MB ends inside a script's own
-- call (PlayFrom a time past its end) while the scripts' heap is nearly
-- full: the engine must push that name onto the full heap to call it. The
-- method form of the end action the same way.

CStage = Class(ScreenBase)

local hoard = {}

-- Fills the scripts' heap until no more than `leftKB` of the 16 MB are left.
local function Fill(leftKB)
  local limitKB = 16 * 1024 - leftKB
  local piece = 1
  while collectgarbage("count") < limitKB do
    local ok, chunk = pcall(string.rep, "h", 16384, tostring(piece))
    if not ok then
      break
    end
    hoard[piece] = chunk
    piece = piece + 1
  end
end

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local byName = CreateCompositionSequence()
  byName:SetDuration(0.5)
  byName:SetDestroysOnEnd(false)
  byName:SetEndAction(string.rep("n", 2 * 1024 * 1024))
  local byMethod = CreateCompositionSequence()
  byMethod:SetDuration(0.5)
  byMethod:SetDestroysOnEnd(false)
  byMethod:SetEndAction(string.rep("m", 2 * 1024 * 1024), {})
  collectgarbage()
  collectgarbage()
  Attack.After(1, function()
    Fill(1024)
    local results = {}
    local ok, err = pcall(byName.PlayFrom, byName, 5)
    results[1] = tostring(ok) .. " " .. tostring(err)
    ok, err = pcall(byMethod.PlayFrom, byMethod, 5)
    results[2] = tostring(ok) .. " " .. tostring(err)
    hoard = {}
    collectgarbage()
    Log("ends on a full heap: " .. results[1] .. " / " .. results[2])
  end)
  Attack.After(3, Attack.End)
end)
