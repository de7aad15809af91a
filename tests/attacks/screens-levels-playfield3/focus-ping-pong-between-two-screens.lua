-- Two scripted screens that each, on gaining the focus, make the other one
-- current: focus changes nested inside focus changes without end.

CPing = Class(ScreenBase)
local screens, n = {}, 0
function CPing:OnDefaultGainFocus()
  n = n + 1
  if n > 100000 then return end
  local other = screens[self.screen == screens[1] and 2 or 1]
  if other then GM:SetCurrentScreen(other) end
end
function CPing:OnDefaultLostFocus()
  GM:SetCurrentScreen(self.screen)
end

Attack.Start(function()
  screens[1] = Attack.Screen("CPing")
  screens[2] = Attack.Screen("CPing")
  GM:SetCurrentScreen(screens[1])
  Attack.After(2, function() GM:SetCurrentScreen(screens[2]); GM:SetCurrentScreen(nil) end)
  Attack.After(4, Attack.End)
end)
