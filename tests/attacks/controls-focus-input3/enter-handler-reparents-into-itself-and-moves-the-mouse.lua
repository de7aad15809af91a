-- An enter handler attaches the hovered button under its own caption and
-- under another hovered button, changes its layer, and moves the mouse, so
-- that the hover decision is re-entered from inside itself.
CHost = Class(ScreenBase)
local screen
local a, b
local calls = 0
function ReEnter()
  calls = calls + 1
  if calls > 100 then return end
  pcall(a.AttachTo, a, b)
  pcall(b.AttachTo, b, a)
  pcall(a.AttachTo, a, a:GetCaption())
  pcall(a.SetLayer, a, calls % 3)
  MouseHolder:SetXY(300 + calls % 2, 300)
  pcall(a.Stop, a)
  pcall(a.Go, a)
end
Attack.Start(function()
  screen = Attack.Screen("CHost")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  a = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "a", screen)
  b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "b", screen)
  for _, x in ipairs({ a, b }) do
    x:AttachTo(screen)
    x:SetTitle("t")
    x:UseRectTestpointOnly(true)
    x:SetRect(0, 0, 100, 100)
    x:SetXY(300, 300)
    x:SetEventHandlerOnEnter("ReEnter")
    x:SetEventHandlerOnLeave("ReEnter")
  end
  MouseHolder:SetXY(300, 300)
  Attack.After(3, function() a:Destroy() end)
  Attack.After(6, Attack.End)
end)
