-- The mouse holder is moved to NaN, the infinities, huge and tiny numbers,
-- rotated, scaled and given a parent, while buttons with pixel hit tests,
-- rotated and scaled to zero, NaN and infinity, a slider being hovered and
-- a list box sit under it.

local values = { 0 / 0, math.huge, -math.huge, 1e300, -1e300, 3e9, -3e9, 2147483647.5, -2147483648.5,
                 1e-300, -0.0, 512, 384 }
local controls = {}

Attack.Start(function()
  local screen = CreateScreen()
  for i, s in ipairs({ 1, 0, 0 / 0, math.huge, -1, 1e-30 }) do
    local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "pixel" .. i, screen)
    b:SetXY(512, 384)
    b:SetScale(s)
    b:SetAngle(i == 3 and 0 / 0 or i)
    b:SetRect(412, 334, 200, 100)
    if i % 2 == 0 then
      b:UseRectAndTextureTestpoint(true)
    end
    table.insert(controls, b)
  end
  local slider = CreateSlider()
  slider:SetXY(512, 384)
  slider:SetRect(312, 374, 400, 20)
  slider:SetKnobSize(400)
  table.insert(controls, slider)
  local list = CreateListBoxEntityEx("list", screen)
  list:SetXY(512, 384)
  list:SetRectSize(300, 300)
  list:AddItem("one", 1)
  table.insert(controls, list)

  for f, v in ipairs(values) do
    Attack.After(f, function()
      MouseHolder:SetXY(v, values[#values - f + 1])
      MouseHolder:SetX(v)
      MouseHolder:SetScrXY(v, v)
      MouseHolder:SetAngle(v)
      MouseHolder:SetScale(v)
      local p = GetMousePos()
      Log("mouse at " .. tostring(p.x) .. ", " .. tostring(p.y))
      for _, c in ipairs(controls) do
        pcall(c.TestPoint, c, v, v)
        c:SetXY(512 + (f % 2) * v, 384)
      end
    end)
  end
  Attack.After(#values + 1, function()
    MouseHolder:AttachTo(controls[1])
    controls[1]:SetXY(0 / 0, 1e30)
    controls[1]:SetScale(0)
  end)
  Attack.After(#values + 2, function()
    MouseHolder:Detach()
    MouseHolder:SetXY(512, 384)
  end)
  Attack.After(#values + 4, Attack.End)
end)
