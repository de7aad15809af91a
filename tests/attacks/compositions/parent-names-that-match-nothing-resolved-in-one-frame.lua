-- attack: time-limit 60
-- A sequence of 8000 named elements given 80000 parent names for children
-- it does not hold: the next draw resolves them all, each name looked up
-- among every element. The script's own work takes a second or two; the
-- game should draw its next frames within a minute.

CStage = Class(ScreenBase)

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local sequence = CreateCompositionSequence()
  for i = 1, 8000 do
    local e = CreateCompositionElement("data/texture/ui/slot.png")
    e:SetName(string.format("element%06d", i))
    sequence:AddElement(e)
  end
  for i = 1, 80000 do
    sequence:RegisterParentInfo(string.format("missing%06d", i), string.format("element%06d", i % 8000 + 1))
  end
  -- Attached, not played: the first draw resolves the names.
  sequence:AttachTo(screen)
  Attack.After(3, Attack.End)
end)
