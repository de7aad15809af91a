-- A check box and text fields under the mouse with huge states, missing
-- textures, a font attribute that is a number or names no font, extreme
-- maximum lengths and trackings, and a very long text.
CHost = Class(ScreenBase)
Attack.Start(function()
  local screen = Attack.Screen("CHost")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local c = CreateCheckBox()
  c:AttachTo(screen)
  c:SetRect(0, 0, 50, 50)
  c:SetXY(300, 300)
  c:SetState(2147483647)
  c:SetOnTexture("no/such.png")
  c:SetOffTexture("")
  local fields = {}
  local fonts = { 12, "", "no such font", MAIN_FONT }
  for i = 1, 4 do
    local f = CreateTextField()
    f:AttachTo(screen)
    f:SetAttribute("Font name", fonts[i])
    f:SetRect(0, 0, 0/0, 1/0)
    f:SetXY(300, 300)
    f:SetEditable(i % 2 == 0)
    f:SetMaxLength(-2147483648)
    f:SetTracking(({ 0/0, 1/0, -1e38, 0 })[i])
    f:SetText(string.rep("W", 200000))
    table.insert(fields, f)
  end
  MouseHolder:SetXY(300, 300)
  Attack.After(2, function()
    c:SetState(-2147483648)
    for _, f in ipairs(fields) do f:SetAttribute("Font name", MAIN_FONT); f:SetRect(0, 0, 100, 40) end
    fields[1]:SetAttribute("Font name", 1)
  end)
  Attack.After(5, Attack.End)
end)
