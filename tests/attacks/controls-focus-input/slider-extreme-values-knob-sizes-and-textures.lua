-- Sliders with NaN, infinite and huge values, knob sizes at the int's ends,
-- rects of no width, negative width and NaN, number strips of zero, negative
-- and NaN frame sizes, and textures that do not exist, drawn and hovered.

local values = { 0 / 0, math.huge, -math.huge, 1e38, -1e38, 0.5, 1, 0 }
local knobs = { 2147483647, -2147483647 - 1, 0, -5, 400, 1e10 }
local rects = { { 0, 0, 0, 0 }, { 100, 100, -300, 20 }, { 0 / 0, 0, 300, 20 }, { 0, 0, math.huge, 20 },
                { 300, 300, 400, 20 } }
local sliders = {}

Attack.Start(function()
  for i, r in ipairs(rects) do
    local s = CreateSlider()
    s:SetXY(512, 384)
    s:SetRect(r[1], r[2], r[3], r[4])
    s:SetBackgroundTexture("data/texture/ui/slider_bg.png")
    s:SetFillTexture(i % 2 == 0 and "data/texture/ui/nothing-here.png" or "data/texture/ui/slider_fill.png")
    s:SetKnobTexture("")
    s:SetNumbersTexture("data/texture/ui/slider_knob.png", ({ 0, -10, 0 / 0, 1e30, 7 })[i], ({ 0, -3, 1e30, 0 / 0, 7 })[i])
    s:SetContinuous(i % 2 == 0)
    table.insert(sliders, s)
  end
  for f = 1, #values do
    Attack.After(f, function()
      for i, s in ipairs(sliders) do
        s:SetValue(values[f])
        s:SetKnobSize(knobs[(f + i) % #knobs + 1])
        local n = s:GetNumbersAnimation()
        if n then
          pcall(n.SetFrame, n, knobs[f % #knobs + 1])
          pcall(n.SetFrames, n, knobs[(f + 1) % #knobs + 1])
        end
        s:SetKnobTexture(f % 2 == 0 and "data/texture/ui/slider_knob.png" or "data/texture/ui/x.png")
      end
      MouseHolder:SetXY(300 + f * 20, 310)
    end)
  end
  Attack.After(#values + 1, function()
    for _, s in ipairs(sliders) do
      local n = s:GetNumbersAnimation()
      s:SetNumbersTexture("data/texture/ui/slider_knob.png", 3, 3)
      if n then
        pcall(n.SetFrame, n, 1)
      end
      s:Destroy()
      pcall(s.SetValue, s, 1)
      pcall(s.GetNumbersAnimation, s)
    end
  end)
  Attack.After(#values + 3, Attack.End)
end)
