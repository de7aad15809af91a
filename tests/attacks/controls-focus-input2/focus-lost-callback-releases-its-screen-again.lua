-- A screen's lost-focus callback releases its own focus again, and once
-- it has none pushes itself once more: ReleaseFocus calls the callback
-- before it changes the stack, so each call nests another.

CShy = Class(ScreenBase)

local losses = 0

function CShy:OnDefaultLostFocus()
  losses = losses + 1
  ReleaseFocus(self.screen)
  if losses % 7 == 0 then
    SetFocusTo(self.screen)
  end
end

Attack.Start(function()
  local screen = Attack.Screen("CShy")
  screen:ScreenShow()
  Attack.After(1, function()
    for _ = 1, 20 do SetFocusTo(screen) end
  end)
  Attack.After(2, function() ReleaseFocus(screen) end)
  Attack.After(3, function() screen:Destroy() end)
  Attack.After(5, function()
    Log("losses " .. losses)
    Attack.End()
  end)
end)
