-- Check boxes with states at the int's ends, NaN and huge rects, textures
-- that do not exist or are empty, replaced every frame while drawn, faded
-- to NaN opacity and hovered; then used after they were destroyed.

local boxes = {}
local states = { 2147483647, -2147483647 - 1, 0, 1, -1, 0 / 0, 3e9, 1e300 }
local rects = { { 0, 0, 0, 0 }, { 500, 300, -100, -100 }, { 0 / 0, 0 / 0, 10, 10 }, { -1e38, -1e38, 1e38, 1e38 },
                { 400, 300, 100, 100 } }

Attack.Start(function()
  for i, r in ipairs(rects) do
    local box = CreateCheckBox()
    box:SetXY(450, 350)
    box:SetRect(r[1], r[2], r[3], r[4])
    box:SetOnTexture(i % 2 == 0 and "" or "data/texture/ui/check_on.png")
    box:SetOffTexture(i % 3 == 0 and "no/such/texture.png" or "data/texture/ui/check_off.png")
    box:SetAction("NoSuchFunctionAnywhere")
    table.insert(boxes, box)
  end
  for f = 1, #states do
    Attack.After(f, function()
      for i, box in ipairs(boxes) do
        pcall(box.SetState, box, states[(f + i) % #states + 1])
        box:SetOpacity(f % 2 == 0 and 0 / 0 or 0.5)
        box:SetOnTexture(f % 2 == 0 and "data/texture/ui/check_on.png" or "data/texture/ui/missing.png")
        box:SetScale(f % 3 == 0 and 0 / 0 or 2)
        Log("state " .. tostring(box:GetState()))
      end
      MouseHolder:SetXY(450, 350 + f)
    end)
  end
  Attack.After(#states + 1, function()
    for _, box in ipairs(boxes) do
      box:Destroy()
      pcall(box.SetState, box, 1)
      pcall(box.SetOnTexture, box, "data/texture/ui/check_on.png")
      pcall(box.GetState, box)
    end
  end)
  Attack.After(#states + 3, Attack.End)
end)
