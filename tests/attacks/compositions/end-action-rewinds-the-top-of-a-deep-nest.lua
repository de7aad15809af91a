-- Sequences nested 250 deep; the innermost one's end action rewinds the
-- outermost to a time, which updates the whole nest down to the innermost
-- again, whose end action runs again: the nest is walked once more at every
-- level of script calls, until the scripts' own call depth runs out.

local outer, inner
local calls = 0
local DEPTH = 250

function DeepNestEnd()
  calls = calls + 1
  if calls > 600 then
    return
  end
  inner:Go()
  outer:Rewind(0.1)
end

Attack.Start(function()
  local nest = {}
  for i = 1, DEPTH do
    local sequence = CreateCompositionSequence()
    sequence:SetName("nest" .. i)
    sequence:Go()
    if i > 1 then
      nest[i - 1]:AddElement(sequence)
    end
    nest[i] = sequence
  end
  outer, inner = nest[1], nest[DEPTH]
  inner:SetDuration(0.5)
  inner:SetDestroysOnEnd(false)
  inner:SetEndAction("DeepNestEnd")
  Attack.After(1, function()
    inner:PlayFrom(1)
    Log("deep nest end action ran " .. calls .. " times")
  end)
  Attack.After(3, Attack.End)
end)
