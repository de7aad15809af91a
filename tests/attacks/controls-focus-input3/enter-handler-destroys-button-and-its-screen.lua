-- A button's enter handler destroys the button, its caption and the screen
-- while the engine is deciding the hover; the kept references are used after.
CHost = Class(ScreenBase)
local kept = {}
function BoomEnter()
  for _, e in ipairs(kept) do pcall(e.Destroy, e) end
  pcall(function() kept[1]:SetTitle("again") end)
  pcall(function() kept[1]:GetCaption():SetText("x") end)
end
function BoomLeave() pcall(function() kept[2]:ScreenDestroy() end) end
Attack.Start(function()
  local screen = Attack.Screen("CHost")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "b", screen)
  b:AttachTo(screen)
  b:SetTitle("title")
  b:SetXY(400, 300)
  b:SetEventHandlerOnEnter("BoomEnter")
  b:SetEventHandlerOnLeave("BoomLeave")
  kept = { b, screen, b:GetCaption() }
  MouseHolder:SetXY(400, 300)
  Attack.After(2, function() MouseHolder:SetXY(10, 10) end)
  Attack.After(3, function()
    for _, e in ipairs(kept) do pcall(e.SetXY, e, 1, 1); pcall(e.IsMouseOver, e) end
    MouseHolder:SetXY(400, 300)
  end)
  Attack.After(6, Attack.End)
end)
