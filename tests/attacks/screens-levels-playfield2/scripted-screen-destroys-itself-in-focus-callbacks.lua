-- Scripted screens that destroy themselves, their neighbours and the
-- current screen from OnDefaultGainFocus and OnDefaultLostFocus, and
-- release and push the focus by hand, while the screen controller is in
-- the middle of switching to them.

CFickle = Class()
local n = 0
function CFickle:init(name, screen) self.screen = screen end
function CFickle:OnDefaultGainFocus()
  n = n + 1
  if n > 60 then return end
  self.screen:ScreenDestroy()
  ReleaseFocus(self.screen)
  if n < 40 then
    local next = Attack.Screen("CFickle")
    GM:SetCurrentScreen(next)
    SetFocusTo(self.screen)
  end
end
function CFickle:OnDefaultLostFocus()
  n = n + 1
  if n > 60 then return end
  local current = GM:GetCurrentScreen()
  if current then current:ScreenDestroy() end
  SetFocusTo(self.screen)
  GM:SetCurrentScreen(nil)
end
function CFickle:OnDefaultBeforeDestroy()
  n = n + 1
  if n > 60 then return end
  SetFocusTo(self.screen)
  GM:SetCurrentScreen(self.screen)
end

Attack.Start(function()
  Attack.After(1, function()
    GM:SetCurrentScreen(Attack.Screen("CFickle"))
  end)
  Attack.After(3, function()
    n = 0
    GM:SetCurrentScreen(Attack.Screen("CFickle"))
  end)
  Attack.After(6, function()
    n = 100
    Attack.End()
  end)
end)
