-- Sliders drawn with NaN, infinite and huge values, knob sizes at the ends
-- of the int range, rectangles of NaN and infinite size, and number strips
-- of zero, negative, NaN and huge frame sizes.

CSliders = Class(ScreenBase)

local values = { 0 / 0, math.huge, -math.huge, 1e38, -1e38, 0.5, 1, 0 }
local knobs = { 2147483647, -2147483648, 0, 200, -1, 5, 1000000, 100 }
local sizes = { { 0, 0 }, { -5, -5 }, { 0 / 0, 0 / 0 }, { 1e30, 1e30 }, { math.huge, 1 },
                { 0.5, 0.5 }, { 1e-30, 1e-30 }, { 20, 20 } }

function CSliders:Build()
  self.sliders = {}
  for i = 1, #values do
    local s = CreateSlider()
    s:AttachTo(self.screen)
    s:SetRect(0, 0, 200, 30)
    s:SetXY(512, 40 + i * 80)
    s:SetBackgroundTexture("data/texture/ui/field.png")
    s:SetFillTexture("data/texture/ui/list.png")
    s:SetKnobTexture("data/texture/ui/dialog.png")
    s:SetNumbersTexture("data/texture/ui/dialog.png", sizes[i][1], sizes[i][2])
    s:SetValue(values[i])
    s:SetKnobSize(knobs[i])
    s:SetContinuous(i % 2 == 0)
    self.sliders[i] = s
  end
end

Attack.Start(function()
  local screen = Attack.Screen("CSliders")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local me = screen:GetAssociatedLuaObject()
  Attack.After(2, function()
    for i, s in ipairs(me.sliders) do
      s:SetRect(values[i], values[#values + 1 - i], values[i], values[i])
      local numbers = s:GetNumbersAnimation()
      if numbers then
        numbers:SetFrame(2147483647)
        numbers:SetFrame(-2147483648)
      end
      MouseHolder:SetXY(512, 40 + i * 80)
    end
  end)
  Attack.After(3, function()
    for i, s in ipairs(me.sliders) do
      s:SetNumbersTexture("data/texture/ui/dialog.png", sizes[#sizes + 1 - i][1], sizes[i][2])
      s:SetValue(values[#values + 1 - i])
      s:SetScale(values[i])
    end
  end)
  Attack.After(5, Attack.End)
end)
