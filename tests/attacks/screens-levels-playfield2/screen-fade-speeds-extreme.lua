-- Screens faded in, out and to their end with NaN, infinite, negative,
-- huge and tiny fade speeds, with levels and scripted screens among them,
-- and shown again in the middle of a fade that ends in their destruction.

CFade = Class()
function CFade:init(name, screen) self.screen = screen end
function CFade:OnDefaultLoaded() end
function CFade:OnDefaultDestroy() end

local speeds = { 0 / 0, 1 / 0, -1 / 0, -1, 0, 1e-45, 3e38, -3e38, 2 ^ 64 }
local screens = {}

Attack.Start(function()
  Attack.After(1, function()
    for i, v in ipairs(speeds) do
      local s = Attack.Screen("CFade")
      s:SetFadeSpeedMultiplier(v)
      s:SetOpacity(v)
      if i % 3 == 0 then s:ScreenHide() elseif i % 3 == 1 then s:ScreenDestroy() else s:ScreenShow() end
      table.insert(screens, s)
      load_level("CFade", Attack.EMPTY_FILE)
      local level = GM:GetCurrentScreen()
      level:SetFadeSpeedMultiplier(v)
      level:GetPanel():SetFadeSpeedMultiplier(v)
      level:GetPanel():ScreenHide()
      level:ScreenDestroy()
      table.insert(screens, level)
    end
  end)
  Attack.After(3, function()
    for _, s in ipairs(screens) do
      pcall(function() s:ScreenShow(); s:Show(); s:ScreenHide(); s:SetFadeSpeedMultiplier(1e30) end)
    end
  end)
  Attack.After(6, Attack.End)
end)
