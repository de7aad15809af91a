-- The game is ended from the play field's enter call for the hovered object,
-- and the same call then loads levels, makes screens current and saves.

local BG = "data/texture/scenes/hall/background.png"
CEndLvl = Class()
function CEndLvl:init() end
function CEndLvl:OnDefaultLoaded() end
local ended = false
function CEndLvl:OnDefaultObjectMouseEnter(o)
  if ended then return end
  ended = true
  APP:PerformExit()
  pcall(load_level, "CEndLvl", Attack.EMPTY_FILE)
  pcall(function() GM:SetCurrentScreen(CreateScriptedScreen(Attack.EMPTY_FILE, "CEndScr")) end)
  pcall(function() play_field:CreateObject("b", CreateAnimationByTextureName(BG), 0, 0, 2, 0, 1, 1) end)
  pcall(function() GM:SavePlayers() end)
  pcall(function() APP:PerformExit() end)
end
function CEndLvl:OnDefaultDestroy()
  pcall(load_level, "CEndLvl", Attack.EMPTY_FILE)
  pcall(function() GM:SavePlayers() end)
end
CEndScr = Class(ScreenBase)
function CEndScr:OnDefaultBeforeDestroy()
  pcall(function() GM:SetCurrentScreen(self.screen) end)
  pcall(CreateScriptedScreen, Attack.EMPTY_FILE, "CEndScr")
end

Attack.Start(function()
  load_level("CEndLvl", Attack.EMPTY_FILE)
  play_field:CreateObject("a", CreateAnimationByTextureName(BG), 0, 0, 1, 0, 1, 1)
  Attack.After(20, Attack.End)
end)
