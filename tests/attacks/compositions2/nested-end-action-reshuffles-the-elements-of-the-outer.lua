-- The end action of a sequence nested in an outer one, run from the outer's
-- walk over its elements, removes the elements not yet walked, adds them to
-- the nested sequence, gives them parent elements across sequences, adds
-- new ones, and at last removes the outer from its own holder.

Attack.Start(function()
  local screen = GM:GetCurrentScreen()
  local top = CreateCompositionSequence()
  local outer = CreateCompositionSequence()
  local nested = CreateCompositionSequence()
  nested:SetDuration(0.02)
  outer:AddElement(nested)
  local later = {}
  for i = 1, 20 do
    local element = CreateCompositionElement("data/texture/ui/check_on.png")
    element:SetName("later" .. i)
    outer:AddElement(element)
    later[i] = element
  end
  local innerSibling = CreateCompositionSequence()
  innerSibling:SetDuration(0.02)
  innerSibling:SetDestroysOnEnd(false)
  outer:AddElement(innerSibling)
  top:AddElement(outer)
  top:SetDuration(5)
  top:AttachTo(screen)
  function OnNestedEnd()
    for i, element in ipairs(later) do
      outer:RemoveElement(element)
      if i % 2 == 0 then nested:AddElement(element) end
      if i > 1 then pcall(element.SetParentElement, element, later[i - 1]) end
    end
    for i = 1, 5 do outer:AddElement(CreateCompositionElement("data/texture/ui/check_off.png")) end
    nested:RegisterParentInfo("later2", "later4")
    later[3]:SetParentElement(nested)
    outer:RemoveElement(innerSibling)
    top:AddElement(innerSibling)
  end
  function OnSiblingEnd()
    top:RemoveElement(outer)
    innerSibling:Rewind(0)
  end
  nested:SetEndAction("OnNestedEnd")
  innerSibling:SetEndAction("OnSiblingEnd")
  top:Play()
  outer:Play()
  nested:Play()
  innerSibling:Play()
  Attack.After(10, Attack.End)
end)
