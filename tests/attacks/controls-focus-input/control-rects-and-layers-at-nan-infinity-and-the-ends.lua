-- Controls of every kind with rects, layers, Z and positions of NaN, the
-- infinities, -0 and values past the int's range compete for the hover
-- under a mouse that moves over them.

local odd = { 0 / 0, math.huge, -math.huge, -0.0, 3e9, -3e9, 1e38, -1e38, 2147483648, 1e-45 }
local controls = {}

Attack.Start(function()
  local screen = CreateScreen()
  local makers = { CreateSlider, CreateCheckBox, CreateTextField,
                   function() return CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "b", screen) end,
                   function()
                     local l = CreateListBoxEntityEx("l", screen)
                     l:AddItem("x", 1)
                     return l
                   end }
  for i, v in ipairs(odd) do
    for _, make in ipairs(makers) do
      local c = make()
      pcall(c.SetRect, c, v, 300, 200, v)
      pcall(c.SetRectSize, c, v, v)
      c:SetLayer(odd[(i % #odd) + 1])
      c:SetZ(v)
      c:SetXY(512, v)
      table.insert(controls, c)
    end
  end
  for f = 1, #odd do
    Attack.After(f, function()
      MouseHolder:SetXY(512, 384)
      for i, c in ipairs(controls) do
        c:SetScrZ(odd[(f + i) % #odd + 1])
        c:SetXY(512, f % 2 == 0 and 384 or odd[f])
        if i % 4 == 0 then
          c:SetLayer(odd[f])
        end
        pcall(c.TestPoint, c, odd[f], odd[f])
      end
    end)
  end
  Attack.After(#odd + 2, Attack.End)
end)
