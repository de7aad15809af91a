-- A screen's button-press callback presses the same button of the screen
-- again, and destroys and re-makes the screen's buttons as it goes: the
-- call nests without end.

CPresser = Class(ScreenBase)

local presses = 0

function CPresser:OnDefaultButtonPress(name)
  presses = presses + 1
  if presses % 10 == 0 then
    self.screen:DestroyChildren()
    CreateButton("ButtonUp", "ButtonOver", "ButtonDown", name, self.screen):AttachTo(self.screen)
  end
  self.screen:ButtonPress(name)
end

Attack.Start(function()
  local screen = Attack.Screen("CPresser")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  Attack.After(1, function() screen:ButtonPress("x") end)
  Attack.After(2, function() screen:ButtonPress(string.rep("y", 100000)) end)
  Attack.After(4, function()
    Log("presses " .. presses)
    Attack.End()
  end)
end)
