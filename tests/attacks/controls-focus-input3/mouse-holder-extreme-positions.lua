-- The mouse holder is moved to NaN, infinite and huge positions, scaled and
-- turned, over buttons, a slider, a list box and a text field.
CHost = Class(ScreenBase)
local spots = { {0/0, 0/0}, {1/0, -1/0}, {3.4e38, -3.4e38}, {-2147483649, 2147483648}, {1e300, 1e300}, {300, 300} }
local n = 0
function CHost:Update(dt)
  n = n + 1
  local p = spots[(n % #spots) + 1]
  pcall(MouseHolder.SetXY, MouseHolder, p[1], p[2])
  pcall(MouseHolder.SetScrXY, MouseHolder, p[2], p[1])
end
Attack.Start(function()
  local screen = Attack.Screen("CHost")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "b", screen)
  b:AttachTo(screen)
  b:SetXY(300, 300)
  local s = CreateSlider()
  s:AttachTo(screen)
  s:SetRect(0, 0, 200, 20)
  s:SetXY(300, 300)
  local l = CreateListBoxEntityEx("l", screen)
  l:AttachTo(screen)
  l:SetRectSize(200, 200)
  l:AddItem("one", 1)
  l:SetXY(300, 300)
  local f = CreateTextField()
  f:AttachTo(screen)
  f:SetRect(0, 0, 100, 30)
  f:SetXY(300, 300)
  MouseHolder:SetAngle(1e30)
  MouseHolder:SetScale(0/0)
  Attack.After(10, Attack.End)
end)
