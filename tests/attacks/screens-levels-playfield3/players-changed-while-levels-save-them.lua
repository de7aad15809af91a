-- The level's last calls, run while the play field saves the players, add,
-- select and delete players and store game values; then the game ends from
-- the level's destroy call.

CSaveLvl = Class()
function CSaveLvl:init() end
function CSaveLvl:OnDefaultLoaded() end
local round = 0
function CSaveLvl:OnDefaultUpdate()
  for i = 1, 20 do pcall(Game.AddValue, "Found", "x" .. i .. string.rep("<&\">", 50), "Tag" .. i) end
  pcall(function() GM:SavePlayers() end)
end
function CSaveLvl:OnDefaultDestroy()
  round = round + 1
  pcall(function()
    local p = GM:GetCurrPlayer()
    GM:AddPlayer("Another" .. round)
    GM:SetCurrPlayer("Another" .. round)
    if p then GM:DeletePlayer(p:GetName()) end
    GM:DeletePlayer("Another" .. round)
  end)
  pcall(function() GM:SavePlayers() end)
  if round == 1 then
    pcall(load_level, "CSaveLvl", Attack.EMPTY_FILE)
    APP:PerformExit()
  end
end

Attack.Start(function()
  pcall(function() GM:AddPlayer("Saver"); GM:SetCurrPlayer("Saver") end)
  load_level("CSaveLvl", Attack.EMPTY_FILE)
  Attack.After(3, function() play_field:GetLevelScreen():DestroySelf() end)
  Attack.After(8, Attack.End)
end)
