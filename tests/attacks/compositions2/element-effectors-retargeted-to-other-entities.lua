-- The own effectors of composition elements and sequences are attached to
-- other targets: a screen entity, an element of another sequence, a sequence of
-- its own; then the elements, their sequences and the new targets
-- are removed and destroyed in turn while the effectors run.

Attack.Start(function()
  local screen = GM:GetCurrentScreen()
  local first = CreateCompositionSequence()
  local second = CreateCompositionSequence()
  local nested = CreateCompositionSequence()
  local a = CreateCompositionElement("data/texture/ui/dialog.png")
  local b = CreateCompositionElement("data/texture/ui/check_on.png")
  local c = CreateCompositionElement("data/texture/ui/check_off.png")
  first:AddElement(a)
  first:AddElement(nested)
  nested:AddElement(c)
  second:AddElement(b)
  local target = CreateAutoRegisterEntity()
  target:AttachTo(screen)
  for _, sequence in ipairs({ first, second }) do
    sequence:SetDuration(0.3)
    sequence:SetCyclic(true)
    sequence:AttachTo(screen)
  end
  local effectors = { a:GetEffector(), b:GetEffector(), c:GetEffector(), nested:GetEffector(), first:GetEffector() }
  for i, effector in ipairs(effectors) do
    effector:SetKey(1, 0, 0)
    effector:SetKey(1, 0.2, 50)
    effector:SetLifeTime(0.05, 0.15)
    effector:SetMode(8)
  end
  a:GetEffector():AttachTo(target)
  b:GetEffector():AttachTo(c)
  c:GetEffector():AttachTo(b)
  nested:GetEffector():AttachTo(a)
  pcall(first:GetEffector().AttachTo, first:GetEffector(), nested)
  first:Play()
  second:Play()
  nested:Play()
  Attack.After(3, function()
    target:Destroy()
    second:RemoveElement(b)
  end)
  Attack.After(5, function()
    first:RemoveElement(nested)
    for _, effector in ipairs(effectors) do
      pcall(effector.Play, effector)
      pcall(effector.AttachTo, effector, screen)
    end
  end)
  Attack.After(7, function()
    first:Destroy()
    second:Rewind(true)
    for _, effector in ipairs(effectors) do pcall(effector.SetToFinish, effector) end
  end)
  Attack.After(10, Attack.End)
end)
