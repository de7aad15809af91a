-- Every screen's last call, run while the game ends, loads a level, makes
-- new scripted screens current and registers game objects with the dying screens.

local T = "data/texture/scenes/hall/candle.png"
CLast = Class(ScreenBase)
local made = 0
function CLast:OnDefaultBeforeDestroy()
  made = made + 1
  if made > 200 then return end
  pcall(function()
    local s = CreateScriptedScreen(Attack.EMPTY_FILE, "CLast")
    GM:SetCurrentScreen(s)
    s:AttachTo(self.screen)
  end)
  pcall(load_level, "CLastLvl", Attack.EMPTY_FILE)
  pcall(function() self.screen:CreateObject("o" .. made, CreateAnimationByTextureName(T), 0, 0, 0, 0, 1, 1) end)
  pcall(function() GM:SetCurrentScreen(self.screen) end)
  pcall(function() GM:SavePlayers() end)
end
CLastLvl = Class()
function CLastLvl:init() end
function CLastLvl:OnDefaultLoaded() end
function CLastLvl:OnDefaultDestroy() CLast.OnDefaultBeforeDestroy({ screen = play_field and play_field:GetLevelScreen() }) end

Attack.Start(function()
  for i = 1, 3 do GM:SetCurrentScreen(Attack.Screen("CLast")) end
  load_level("CLastLvl", Attack.EMPTY_FILE)
  Attack.After(2, Attack.End)
end)
