-- The global ScreenDidFinish, which the screen controller calls when a
-- screen finishes, destroys that screen again, makes it current, finishes
-- other screens and loads a level, while the screen is in its ScreenDestroy.

CFin = Class()
function CFin:init(name, screen) self.screen = screen end
function CFin:OnDefaultLostFocus() GM:SetCurrentScreen(self.screen) end
function CFin:OnDefaultBeforeDestroy()
  self.screen:Finish()
  GM:SetCurrentScreen(self.screen)
end

CFinLevel = Class()
function CFinLevel:init() end
function CFinLevel:OnDefaultLoaded() GM:GetCurrentScreen():Finish() end
function CFinLevel:OnDefaultDestroy() end

local all = {}
local depth = 0
function ScreenDidFinish(screen)
  depth = depth + 1
  if depth > 8 then return end
  screen:ScreenDestroy()
  screen:Finish()
  GM:SetCurrentScreen(screen)
  for _, other in ipairs(all) do
    pcall(function() other:ScreenDestroy() end)
  end
  pcall(load_level, "CFinLevel", Attack.EMPTY_FILE)
  GM:SetCurrentScreen(screen)
end

Attack.Start(function()
  Attack.After(1, function()
    for i = 1, 4 do
      all[i] = Attack.Screen("CFin")
      GM:SetCurrentScreen(all[i])
    end
    GM:GetCurrentScreen():ScreenDestroy()
  end)
  Attack.After(3, function()
    depth = 0
    pcall(function() GM:GetCurrentScreen():Finish() end)
  end)
  Attack.After(5, Attack.End)
end)
