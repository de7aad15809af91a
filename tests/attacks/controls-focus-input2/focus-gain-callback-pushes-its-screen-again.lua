-- A screen's gain-focus callback gives the focus to itself again, which
-- takes it away (lost focus) and gives it back (gain focus): the callbacks
-- call each other without end, each level deeper in the engine.

CGreedy = Class(ScreenBase)

local gains, losses = 0, 0

function CGreedy:OnDefaultGainFocus()
  gains = gains + 1
  SetFocusTo(self.screen)
end

function CGreedy:OnDefaultLostFocus()
  losses = losses + 1
end

Attack.Start(function()
  local screen = Attack.Screen("CGreedy")
  screen:ScreenShow()
  Attack.After(1, function() SetFocusTo(screen) end)
  Attack.After(2, function()
    for _ = 1, 50 do ReleaseFocus(screen) end
  end)
  Attack.After(4, function()
    Log("gains " .. gains .. ", losses " .. losses)
    Attack.End()
  end)
end)
