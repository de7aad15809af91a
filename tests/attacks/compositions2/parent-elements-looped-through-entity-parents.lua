-- Parent elements and entity parents are mixed into loops and into chains
-- as long as allowed: an element below its own child, a sequence made the
-- parent element of an element attached below it, names registered as each
-- other's parents, and the middle of a long chain deleted while it draws.

Attack.Start(function()
  local screen = GM:GetCurrentScreen()
  local sequence = CreateCompositionSequence()
  local elements = {}
  for i = 1, 300 do
    local element = CreateCompositionElement("data/texture/ui/check_on.png")
    element:SetName("e" .. i)
    sequence:AddElement(element)
    if i > 1 then pcall(element.SetParentElement, element, elements[i - 1]) end
    element:SetXY(1, 1)
    element:SetAngle(0.02)
    elements[i] = element
  end
  pcall(elements[1].SetParentElement, elements[1], elements[300])
  pcall(elements[1].SetParentElement, elements[1], elements[1])
  pcall(elements[5].AttachTo, elements[5], elements[10])
  pcall(elements[10].SetParentElement, elements[10], elements[5])
  pcall(sequence.SetParentElement, sequence, elements[2])
  pcall(elements[2].AttachTo, elements[2], sequence)
  pcall(sequence.AttachTo, sequence, elements[3])
  sequence:RegisterParentInfo("e7", "e8")
  sequence:RegisterParentInfo("e8", "e7")
  sequence:RegisterParentInfo("e9", "e300")
  sequence:RegisterParentInfo("e300", "e9")
  sequence:AttachTo(screen)
  sequence:SetXY(512, 384)
  sequence:SetDuration(5)
  sequence:Play()
  Attack.After(2, function()
    for i = 100, 120 do sequence:RemoveElement(elements[i]) end
    sequence:RegisterParentInfo("e150", "e101")
    elements[200]:SetParentElement(nil)
    pcall(elements[250].SetParentElement, elements[250], elements[110])
  end)
  Attack.After(4, function()
    for i = 121, 300, 7 do pcall(elements[i].Destroy, elements[i]) end
    sequence:Rewind(true)
    sequence:Rewind(2.5)
  end)
  Attack.After(6, function() sequence:Destroy() end)
  Attack.After(8, function()
    for i = 1, 300, 13 do pcall(elements[i].SetParentElement, elements[i], elements[i + 1]) end
  end)
  Attack.After(10, Attack.End)
end)
