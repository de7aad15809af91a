-- Screens shown, hidden and destroyed with fade speeds of NaN, infinity,
-- minus infinity, zero, negative and huge values, nested inside each other.

CFade = Class(ScreenBase)
local speeds = { 0 / 0, math.huge, -math.huge, 0, -1, 1e38, -1e38, 1e-40 }

Attack.Start(function()
  local parent = Attack.Screen("CFade")
  for i, v in ipairs(speeds) do
    local a = Attack.Screen("CFade")
    a:SetFadeSpeedMultiplier(v)
    a:AttachTo(parent)
    a:ScreenShow()
    local b = Attack.Screen("CFade")
    b:SetFadeSpeedMultiplier(v)
    b:ScreenHide()
    local c = Attack.Screen("CFade")
    c:SetFadeSpeedMultiplier(v)
    c:AttachTo(a)
    c:ScreenDestroy()
    c:ScreenShow()
    GM:SetCurrentScreen(c)
  end
  parent:SetFadeSpeedMultiplier(0 / 0)
  parent:ScreenDestroy()
  Attack.After(3, function() parent:SetOpacity(0 / 0); parent:Show() end)
  Attack.After(6, Attack.End)
end)
