-- The animation an element owns (GetTexture) is handed to owners that take
-- or share animations: a game object (as its animation and by SetAnimation),
-- an image button, an animation clone, while the element plays; then the
-- element is removed (its animation deleted) and the others go on drawing.

CStage = Class(ScreenBase)

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local sequence = CreateCompositionSequence()
  local element = CreateCompositionElement("data/texture/ui/dialog.png")
  sequence:AddElement(element)
  sequence:AttachTo(screen)
  sequence:Play()
  local texture = element:GetTexture()
  texture:SetFrames(2 ^ 31 - 1)
  texture:SetMode(12)
  texture:SetSpeed(1e9)
  texture:Play()
  element:SetFrameSynchronizationActive(true)
  local object = screen:CreateObject("taker", texture, 200, 200, 1, 0, 1, 1)
  local other = screen:CreateObject("sharer", CreateAnimation("data/texture/ui/slot.png", 0, 0, 8, 8, 1, 1),
    300, 300, 1, 0, 1, 1)
  other:SetAnimation(texture)
  local ok, button = pcall(CreateButtonEx, texture, texture, texture, "b", screen)
  if ok and button then
    button:AttachTo(screen)
  end
  local clone = CloneAnimation(texture)
  Attack.After(3, function()
    sequence:RemoveElement(element)
    for _, call in ipairs({
      function() texture:SetFrame(1) end,
      function() object:SetAnimation(texture) end,
      function() CloneAnimation(texture) end,
      function() screen:CreateObject("late", texture, 1, 1, 1, 0, 1, 1) end,
      function() clone:SetFrame(5) end,
    }) do
      pcall(call)
    end
  end)
  Attack.After(6, Attack.End)
end)
