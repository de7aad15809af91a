-- Controls with NaN, infinite and huge layers and screen Z overlap under the
-- mouse; their order is changed between frames.
CHost = Class(ScreenBase)
local values = { 0/0, 1/0, -1/0, 3.4e38, -3.4e38, 0, -0.0, 1e-45 }
local controls = {}
function CHost:Update(dt)
  for i, c in ipairs(controls) do
    pcall(c.SetLayer, c, values[math.random(#values)])
    pcall(c.SetZ, c, values[math.random(#values)])
  end
  MouseHolder:SetXY(200 + math.random(2), 200)
end
Attack.Start(function()
  local screen = Attack.Screen("CHost")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  for i = 1, 24 do
    local c
    if i % 2 == 0 then
      c = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "n" .. i, screen)
      c:UseRectTestpointOnly(true)
    else
      c = CreateTextEntityWOLocalization(MAIN_FONT, "nan " .. i)
    end
    c:AttachTo(screen)
    c:SetRect(0, 0, 80, 80)
    c:SetXY(200, 200)
    c:SetLayer(values[(i % #values) + 1])
    c:SetZ(values[((i + 3) % #values) + 1])
    table.insert(controls, c)
  end
  MouseHolder:SetXY(200, 200)
  Attack.After(10, Attack.End)
end)
