-- Sequences that are never attached, or nested in ones that are not, keep
-- end action objects: the sequence itself, a table whose finalizer calls the
-- sequence, another sequence; the game ends with all of them still held.

Attack.Start(function()
  KEPT = {}
  for i = 1, 10 do
    local sequence = CreateCompositionSequence()
    local finalized = setmetatable({}, { __gc = function()
      pcall(sequence.Play, sequence)
      pcall(sequence.SetEndAction, sequence, "Play", sequence)
    end })
    if i % 3 == 0 then
      sequence:SetEndAction("Play", sequence)
    elseif i % 3 == 1 then
      sequence:SetEndAction("Nothing", finalized)
    else
      local other = CreateCompositionSequence()
      other:SetEndAction("Play", sequence)
      sequence:SetEndAction("Play", other)
      if i % 2 == 0 then sequence:AddElement(other) end
    end
    if i % 4 == 0 then
      local holder = CreateCompositionSequence()
      holder:AddElement(sequence)
      holder:SetEndAction("Play", holder)
    end
    sequence:SetEndAction("OnEnd")
    table.insert(KEPT, i % 2 == 0 and sequence or finalized)
  end
  Attack.After(2, function() collectgarbage() end)
  Attack.After(3, Attack.End)
end)
