-- Elements a sequence holds are also attached to a screen and shown, so the
-- entity manager draws them as well; the screen, the sequence and the
-- elements are then destroyed and removed in every order.

Attack.Start(function()
  local screen = GM:GetCurrentScreen()
  local sequences = {}
  local elements = {}
  for i = 1, 6 do
    local sequence = CreateCompositionSequence()
    for j = 1, 5 do
      local element = CreateCompositionElement("data/texture/ui/dialog.png")
      sequence:AddElement(element)
      element:AttachTo(screen)
      element:Hide()
      element:Show()
      screen:AttachElement(element)
      table.insert(elements, element)
    end
    sequence:AttachTo(screen)
    sequence:SetDuration(1)
    sequence:Play()
    sequences[i] = sequence
  end
  Attack.After(2, function()
    sequences[1]:Destroy()
    for i = 6, 10 do elements[i]:Destroy() end
    for i = 11, 15 do sequences[3]:RemoveElement(elements[i]) end
  end)
  Attack.After(4, function()
    for i = 16, 20 do pcall(elements[i].Detach, elements[i]) end
    sequences[4]:DestroyChildren()
    screen:DestroyChildren()
  end)
  Attack.After(6, function()
    for _, element in ipairs(elements) do
      pcall(element.Show, element)
      pcall(element.AttachTo, element, screen)
    end
  end)
  Attack.After(8, Attack.End)
end)
