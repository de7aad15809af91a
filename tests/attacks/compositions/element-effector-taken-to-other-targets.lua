-- An element's own effector is attached to other targets (the screen, a
-- text, another element, the sequence holding it), destroyed, detached and
-- destroyed with its new parent, while the element keeps updating it; the
-- element is then removed and the effector's reference used.

CStage = Class(ScreenBase)

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local sequence = CreateCompositionSequence()
  local elements, effectors = {}, {}
  for i = 1, 6 do
    local e = CreateCompositionElement("data/texture/ui/slot.png")
    local fx = e:GetEffector()
    fx:SetKey(1, 0, 0)
    fx:SetKey(1, 0.5, 400)
    fx:SetKey(4, 0, 1)
    fx:SetKey(4, 0.5, 0)
    fx:SetLifeTime(0.1, 0.3)
    fx:SetMode(4 + 8)
    sequence:AddElement(e)
    elements[i], effectors[i] = e, fx
  end
  local text = CreateTextEntityWOLocalization(MAIN_FONT, "target")
  text:AttachTo(screen)
  effectors[1]:AttachTo(screen)
  effectors[2]:AttachTo(text)
  effectors[3]:AttachTo(elements[4])
  effectors[4]:AttachTo(sequence)
  effectors[5]:Destroy()
  effectors[6]:AttachTo(elements[6])
  for _, fx in ipairs(effectors) do
    fx:Play()
  end
  sequence:AttachTo(screen)
  sequence:SetDuration(10)
  sequence:Play()
  Attack.After(3, function()
    text:Destroy()
    effectors[4]:Destroy()
    effectors[1]:SetDestroysOnEnd(true)
    effectors[1]:SetMode(0)
  end)
  Attack.After(5, function()
    sequence:RemoveElement(elements[1])
    sequence:RemoveElement(elements[3])
    for _, fx in ipairs(effectors) do
      pcall(fx.Play, fx)
      pcall(fx.SetKey, fx, 2, 0, 1)
      pcall(fx.AttachTo, fx, screen)
    end
    screen:DestroyEffectors()
    screen:DestroyChildren()
  end)
  Attack.After(7, function()
    for _, fx in ipairs(effectors) do
      pcall(fx.Play, fx)
      pcall(fx.Resume, fx)
    end
    pcall(sequence.Destroy, sequence)
  end)
  Attack.After(9, Attack.End)
end)
