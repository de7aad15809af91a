-- Script-made effectors attached by dotted names (of screens, of texts, of
-- composition elements that the manager does not know, of nothing, of huge
-- texts), by reference to elements and sequences, with windows that hide
-- and show a screen every frame, then detached, destroyed and re-attached
-- after their targets went.

CStage = Class(ScreenBase)

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  screen:SetName("stage")
  local text = CreateTextEntityWOLocalization(MAIN_FONT, "t")
  text:SetName("text")
  text:AttachTo(screen)
  local sequence = CreateCompositionSequence()
  sequence:SetName("seq")
  sequence:AttachTo(screen)
  local element = CreateCompositionElement("data/texture/ui/slot.png")
  element:SetName("elem")
  sequence:AddElement(element)
  sequence:Play()
  local names = { "stage", "stage.text", "stage.seq", "elem", "stage.seq.elem", "", ".", "..", "stage.",
                  ".stage", string.rep("stage.", 20000), "\0", "stage\0.text" }
  local effectors = {}
  for i, name in ipairs(names) do
    local fx = CreateAnimationEffector()
    fx:AttachTo(name)
    fx:SetKey(4, 0, 0)
    fx:SetKey(4, 0.05, 1)
    fx:SetLifeTime(0.01, 0.02)
    fx:SetMode(4)
    fx:Play()
    table.insert(effectors, fx)
  end
  for _, target in ipairs({ element, sequence, text }) do
    local fx = CreateAnimationEffector()
    fx:AttachTo(target)
    fx:SetKey(5, 0, 0)
    fx:SetKey(5, 0.03, 3)
    fx:SetLifeTime(0, 0.01)
    fx:SetMode(8)
    fx:PlayAt(0.01)
    table.insert(effectors, fx)
    local made = AnimationEffector()
    made:AttachTo(target)
    made:SetKey(1, 0, 0)
    made:SetKey(1, 1, 9)
    made:Play()
    table.insert(effectors, made)
  end
  Attack.After(3, function()
    sequence:RemoveElement(element)
    text:Destroy()
    for i, fx in ipairs(effectors) do
      if i % 2 == 0 then
        pcall(fx.Detach, fx)
      end
      pcall(fx.AttachTo, fx, "stage.seq")
      pcall(fx.Play, fx)
    end
  end)
  Attack.After(5, function()
    sequence:Destroy()
    for i, fx in ipairs(effectors) do
      pcall(fx.AttachTo, fx, "stage.seq")
      pcall(fx.AttachTo, fx, "stage.text")
      if i % 3 == 0 then
        pcall(fx.Destroy, fx)
      end
    end
  end)
  Attack.After(7, function()
    for _, fx in ipairs(effectors) do
      pcall(fx.AttachTo, fx, "stage")
      pcall(fx.Play, fx)
      pcall(fx.Destroy, fx)
      pcall(fx.Play, fx)
    end
  end)
  Attack.After(9, Attack.End)
end)
