-- Many overlapping buttons take the mouse from each other; the first leave
-- handler ends the game in the middle of the hover walk and keeps working.
CHost = Class(ScreenBase)
local buttons = {}
local ended = false
function EndLeave()
  if not ended then
    ended = true
    APP:PerformExit()
  end
  for _, b in ipairs(buttons) do pcall(b.SetLayer, b, math.random(3)); pcall(b.Destroy, b) end
  pcall(CreateButton, "ButtonUp", "ButtonOver", "ButtonDown", "late", nil)
end
Attack.Start(function()
  local screen = Attack.Screen("CHost")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  for i = 1, 20 do
    local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "b" .. i, screen)
    b:AttachTo(screen)
    b:SetXY(300, 300)
    b:UseRectTestpointOnly(true)
    b:SetRect(0, 0, 200, 200)
    b:SetXY(300, 300)
    b:SetEventHandlerOnLeave("EndLeave")
    table.insert(buttons, b)
  end
  MouseHolder:SetXY(300, 300)
  Attack.After(20, Attack.End)
end)
