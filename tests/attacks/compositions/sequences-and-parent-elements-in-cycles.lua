-- Loops every way the script API offers: a sequence holding itself, two
-- sequences holding each other, parent elements in a ring (directly and by
-- registered names), a sequence whose element is its parent element, and a
-- chain that loops through parents and parent elements together; then the
-- whole lot is played and drawn.

CStage = Class(ScreenBase)

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local a = CreateCompositionSequence()
  local b = CreateCompositionSequence()
  a:SetName("a")
  b:SetName("b")
  a:AddElement(a)
  a:AddElement(b)
  b:AddElement(a)
  local ring = {}
  for i = 1, 4 do
    local e = CreateCompositionElement("data/texture/ui/slot.png")
    e:SetName("r" .. i)
    b:AddElement(e)
    ring[i] = e
  end
  for i = 1, 4 do
    ring[i]:SetParentElement(ring[i % 4 + 1])
  end
  ring[1]:SetParentElement(ring[1])
  for i = 1, 4 do
    b:RegisterParentInfo("r" .. i, "r" .. (i % 4 + 1))
    b:RegisterParentInfo("r" .. (i % 4 + 1), "r" .. i)
  end
  b:RegisterParentInfo("r1", "r1")
  b:RegisterParentInfo("b", "r1")
  b:RegisterParentInfo("r1", "b")
  -- The sequence as the parent element of its own element, and the other way.
  ring[2]:SetParentElement(b)
  b:SetParentElement(ring[2])
  a:SetParentElement(ring[3])
  -- Parents and parent elements together.
  local holder = CreateTextEntityWOLocalization(MAIN_FONT, "holder")
  holder:AttachTo(screen)
  b:AttachTo(holder)
  pcall(holder.AttachTo, holder, ring[4])
  pcall(holder.AttachTo, holder, b)
  pcall(screen.AttachTo, screen, ring[3])
  ring[3]:AttachTo(holder)
  pcall(holder.AttachTo, holder, ring[3])
  a:AttachTo(screen)
  a:Play()
  b:Play()
  Attack.After(3, function()
    for i = 1, 4 do
      pcall(b.RemoveElement, b, ring[i])
    end
    a:RemoveElement(b)
    pcall(b.Play, b)
    pcall(holder.Destroy, holder)
  end)
  Attack.After(5, Attack.End)
end)
