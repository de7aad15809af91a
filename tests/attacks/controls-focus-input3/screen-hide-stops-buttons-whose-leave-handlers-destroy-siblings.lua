-- Hiding a screen stops its hovered buttons; each leave handler destroys
-- sibling buttons, re-parents another, and shows the screen again.
CHost = Class(ScreenBase)
local screen, other
local buttons = {}
local calls = 0
function SibLeave()
  calls = calls + 1
  if calls > 200 then return end
  local b = table.remove(buttons, 1)
  if b then pcall(b.Destroy, b) end
  local c = buttons[#buttons]
  if c then pcall(c.AttachTo, c, other) end
  pcall(screen.ScreenShow, screen)
  pcall(screen.ScreenHide, screen)
end
function SibEnter() pcall(screen.ScreenHide, screen) end
Attack.Start(function()
  screen = Attack.Screen("CHost")
  other = Attack.Screen("CHost")
  screen:ScreenShow()
  other:ScreenShow()
  GM:SetCurrentScreen(screen)
  for i = 1, 12 do
    local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "s" .. i, screen)
    b:AttachTo(screen)
    b:UseRectTestpointOnly(true)
    b:SetRect(0, 0, 100, 100)
    b:SetXY(300 + i, 300)
    b:SetEventHandlerOnLeave("SibLeave")
    b:SetEventHandlerOnEnter("SibEnter")
    table.insert(buttons, b)
  end
  MouseHolder:SetXY(300, 300)
  Attack.After(2, function() screen:ScreenHide() end)
  Attack.After(3, function() screen:ScreenShow() end)
  Attack.After(4, function() screen:ScreenDestroy() end)
  Attack.After(7, Attack.End)
end)
