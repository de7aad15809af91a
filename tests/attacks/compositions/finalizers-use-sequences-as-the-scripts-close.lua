-- Sequences whose end action objects carry finalizers: the finalizers run
-- as the scripts close, after the entities went, and play, rewind and
-- rebuild the sequences they reach; some sequences were never attached nor
-- added (deleted at the engine's end as unclaimed).

CStage = Class(ScreenBase)

KEPT = {}

local function Finalizer(sequence, element)
  return function()
    pcall(sequence.Play, sequence)
    pcall(sequence.PlayFrom, sequence, 10)
    pcall(sequence.AddElement, sequence, element)
    pcall(element.GetEffector, element)
    pcall(CreateCompositionSequence)
    pcall(CreateCompositionElement, "data/texture/ui/slot.png")
    pcall(CreateAnimationEffector)
  end
end

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  for i = 1, 12 do
    local sequence = CreateCompositionSequence()
    local element = CreateCompositionElement("data/texture/ui/slot.png")
    if i % 3 ~= 0 then
      sequence:AddElement(element)
    end
    if i % 2 == 0 then
      sequence:AttachTo(screen)
    end
    local object = setmetatable({}, { __gc = Finalizer(sequence, element) })
    function object:Done() end
    sequence:SetEndAction("Done", object)
    sequence:SetDuration(100)
    sequence:Play()
    table.insert(KEPT, { sequence, element, object, element:GetEffector(), element:GetTexture() })
  end
  -- Garbage now too: finalizers that run during play.
  for i = 1, 50 do
    local sequence = CreateCompositionSequence()
    sequence:SetEndAction("Done", setmetatable({ Done = function() end },
      { __gc = Finalizer(sequence, CreateCompositionElement("data/texture/ui/slot.png")) }))
  end
  Attack.After(1, function() collectgarbage() collectgarbage() end)
  Attack.After(3, Attack.End)
end)
