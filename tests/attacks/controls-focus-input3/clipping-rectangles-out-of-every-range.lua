-- Text entities clip to rectangles far outside the integer range, NaN and
-- infinite, copy them from each other and from themselves, and are drawn.
CHost = Class(ScreenBase)
Attack.Start(function()
  local screen = Attack.Screen("CHost")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local v = { 1e30, -1e30, 0/0, 1/0, -1/0, 2147483648, -2147483649, 0 }
  local list = {}
  for i = 1, #v do
    local t = CreateTextEntityWOLocalization(MAIN_FONT, "clipped " .. i)
    t:AttachTo(screen)
    t:SetXY(100 + i * 20, 100 + i * 20)
    t:EnableClipping(v[i], v[#v - i + 1], v[(i % #v) + 1], v[((i + 4) % #v) + 1])
    table.insert(list, t)
  end
  list[1]:SetClippingRect(0/0, 1/0, -1/0, 1e38)
  list[2]:AssignClippingRect(list[2])
  list[3]:AssignClippingRect(list[1])
  list[4]:SetVisibleRect(0/0, -1)
  screen:SetXY(1e38, -1e38)
  Attack.After(2, function()
    screen:SetXY(0, 0)
    list[5]:EnableClipping(0, 0, 0, 0)
    list[6]:ResetClippingRect()
    list[1]:Destroy()
    pcall(list[3].AssignClippingRect, list[3], list[1])
  end)
  Attack.After(4, Attack.End)
end)
