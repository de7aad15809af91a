-- Sequences held by another sequence whose own effectors have windows that
-- show and hide them every frame (which, without a parent element, sets
-- their entity visibility), attached to texts on a screen; the texts, the
-- holder and the screen are destroyed and the held sequences taken out in
-- between frames.

CStage = Class(ScreenBase)

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local holder = CreateCompositionSequence()
  local held = {}
  local texts = {}
  for i = 1, 12 do
    local s = CreateCompositionSequence()
    s:AddElement(CreateCompositionElement("data/texture/ui/slot.png"))
    local own = s:GetEffector()
    own:SetKey(1, 0, i * 20)
    own:SetKey(1, 0.04, i * 20 + 5)
    own:SetLifeTime(0.01 * (i % 3), 0.02 * (i % 3))
    own:SetMode(i % 2 == 0 and 4 or 8)
    local text = CreateTextEntityWOLocalization(MAIN_FONT, "t" .. i)
    text:AttachTo(screen)
    s:AttachTo(text)
    holder:AddElement(s)
    s:Play()
    if i % 3 == 0 then
      s:SetParentElement(held[i - 1])
    end
    held[i] = s
    texts[i] = text
  end
  holder:AttachTo(screen)
  holder:Play()
  Attack.After(3, function()
    for i = 1, 12, 4 do
      texts[i]:Destroy()
    end
    holder:RemoveElement(held[2])
    held[5]:Hide()
    held[6]:SetVisible(true)
    held[7]:SetVisible(false)
  end)
  Attack.After(5, function()
    holder:RemoveElement(held[3])
    screen:Hide()
    screen:Show()
    holder:Destroy()
  end)
  Attack.After(7, function()
    screen:ScreenDestroy()
  end)
  Attack.After(9, Attack.End)
end)
