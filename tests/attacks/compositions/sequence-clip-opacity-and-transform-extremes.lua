-- Sequences drawn with visible rects, clip rects, positions, scales, angles,
-- opacities, hot spots and blend colours at NaN, infinities, zero and huge
-- values, under parents faded to nothing, nested in one another.

CStage = Class(ScreenBase)

local huge, nan = math.huge, 0 / 0
local odd = { nan, huge, -huge, 0, -0.0, 1e38, -1e38, 1e-45, 2 ^ 31, -2 ^ 31, 0.5 }

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local parent = CreateTextEntityWOLocalization(MAIN_FONT, "faded")
  parent:AttachTo(screen)
  parent:SetOpacity(0)
  local top = CreateCompositionSequence()
  top:AttachTo(screen)
  local sequences = { top }
  for i, a in ipairs(odd) do
    local sequence = CreateCompositionSequence()
    local b = odd[(i * 3) % #odd + 1]
    local c = odd[(i * 5) % #odd + 1]
    sequence:SetVisibleRect(a, b)
    if i % 3 == 0 then
      sequence:SetClippingRect(a, b, c, a)
    end
    sequence:SetXY(a, b)
    sequence:SetScaleX(b)
    sequence:SetScaleY(c)
    sequence:SetAngle(c)
    sequence:SetOpacity(a)
    sequence:SetHotSpot(b, c)
    sequence:SetBlendColor(i * 0x1F2F3F4F)
    sequence:SetConsiderParentOpacity(i % 2 == 0)
    for j = 1, 3 do
      local e = CreateCompositionElement("data/texture/ui/dialog.png")
      e:SetHotSpot(odd[(i + j) % #odd + 1], a)
      e:SetXY(c, odd[(i * j) % #odd + 1])
      e:SetScale(odd[(i + 2 * j) % #odd + 1])
      e:SetAngle(a)
      e:SetBlendColor(-1)
      e:GetEffector():SetKey(5, 0, a)
      e:GetEffector():SetKey(5, 1, b)
      e:GetEffector():SetKey(3, 0, c)
      e:GetEffector():SetKey(3, 1, a)
      sequence:AddElement(e)
    end
    if i % 2 == 0 then
      top:AddElement(sequence)
    else
      sequence:AttachTo(i % 4 == 1 and parent or screen)
    end
    sequence:Play()
    table.insert(sequences, sequence)
  end
  top:SetVisibleRect(1, 1)
  top:Play()
  Attack.After(3, function()
    for i, s in ipairs(sequences) do
      s:SetScale(odd[i % #odd + 1])
      s:SetOpacity(1)
      s:ResetClippingRect()
      s:SetVisibleRect(huge, huge)
    end
    parent:SetOpacity(1)
  end)
  Attack.After(6, Attack.End)
end)
