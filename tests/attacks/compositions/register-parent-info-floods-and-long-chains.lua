-- Parent names registered by the thousand: a chain longer than allowed by
-- names, names that match several elements, names of elements in other
-- sequences, renames between registration and resolution, and elements
-- removed before their names are resolved.

CStage = Class(ScreenBase)

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local sequence = CreateCompositionSequence()
  local other = CreateCompositionSequence()
  local elements = {}
  for i = 1, 400 do
    local e = CreateCompositionElement("data/texture/ui/slot.png")
    e:SetName("e" .. i)
    sequence:AddElement(e)
    elements[i] = e
  end
  for i = 2, 400 do
    sequence:RegisterParentInfo("e" .. i, "e" .. (i - 1))
  end
  for i = 1, 3000 do
    sequence:RegisterParentInfo("ghost" .. i, "e" .. (i % 400 + 1))
  end
  local twin = CreateCompositionElement("data/texture/ui/slot.png")
  twin:SetName("e7")
  sequence:AddElement(twin)
  local stranger = CreateCompositionElement("data/texture/ui/slot.png")
  stranger:SetName("stranger")
  other:AddElement(stranger)
  sequence:RegisterParentInfo("stranger", "e1")
  sequence:RegisterParentInfo("e1", "stranger")
  sequence:RegisterParentInfo(string.rep("x", 100000), string.rep("y", 100000))
  elements[50]:SetName("e51")
  sequence:RemoveElement(elements[100])
  sequence:AttachTo(screen)
  sequence:SetXY(500, 400)
  sequence:Play()
  Attack.After(2, function()
    -- Once resolved, the chain again, from the far end, and the root moved.
    for i = 1, 399 do
      sequence:RegisterParentInfo("e" .. i, "e" .. (i + 1))
    end
    sequence:SetXY(100, 100)
    sequence:SetScale(0.5)
    sequence:RemoveElement(elements[200])
  end)
  Attack.After(4, function()
    for i = 1, 400, 3 do
      pcall(sequence.RemoveElement, sequence, elements[i])
    end
    sequence:Destroy()
  end)
  Attack.After(6, Attack.End)
end)
