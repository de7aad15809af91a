-- Each scripted screen, given the focus, makes a new screen the current
-- one and destroys itself; when it loses the focus it pushes itself back
-- on the focus stack: the screen controller's own focus changes run these
-- callbacks from inside each other.

CHopper = Class(ScreenBase)

local hops = 0

function CHopper:OnDefaultGainFocus()
  hops = hops + 1
  if hops > 40 or not HOPPING then return end
  local next = Attack.Screen("CHopper")
  next:ScreenShow()
  GM:SetCurrentScreen(next)
  self.screen:Destroy()
end

function CHopper:OnDefaultLostFocus()
  if HOPPING and hops % 3 == 0 then
    SetFocusTo(self.screen)
  end
end

Attack.Start(function()
  Attack.After(1, function()
    HOPPING = true
    local first = Attack.Screen("CHopper")
    first:ScreenShow()
    GM:SetCurrentScreen(first)
  end)
  Attack.After(6, function()
    HOPPING = false
    Log("hops " .. hops)
    Attack.End()
  end)
end)
