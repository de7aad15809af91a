-- End actions that set their own sequence's time again: one whose time is
-- left past its end calls Rewind(seconds) and PlayFrom, one with a negative
-- duration rewinds to 0; each such call runs the end once more, from inside
-- the end action.

Attack.Start(function()
  local calls = { past = 0, negative = 0, from = 0 }

  local past = CreateCompositionSequence()
  past:SetDuration(0.05)
  past:SetDestroysOnEnd(false)
  function OnPastEnd()
    calls.past = calls.past + 1
    past:Rewind(10)
  end
  past:SetEndAction("OnPastEnd")
  past:AttachTo(GM:GetCurrentScreen())
  past:Play()

  local negative = CreateCompositionSequence()
  negative:SetDuration(-1)
  negative:SetDestroysOnEnd(false)
  local holder = {}
  function holder:OnEnd()
    calls.negative = calls.negative + 1
    negative:Rewind(0)
  end
  negative:SetEndAction("OnEnd", holder)
  negative:AttachTo(GM:GetCurrentScreen())
  negative:Play()

  local from = CreateCompositionSequence()
  from:SetDuration(0.05)
  function OnFromEnd()
    calls.from = calls.from + 1
    from:PlayFrom(5, 6)
    from:PlayFrom(5)
  end
  from:SetEndAction("OnFromEnd")
  from:AttachTo(GM:GetCurrentScreen())
  from:Play()

  Attack.After(1, function() pcall(negative.Rewind, negative, 0) end)
  Attack.After(6, function()
    Log("end actions: " .. calls.past .. " " .. calls.negative .. " " .. calls.from)
  end)
  Attack.After(8, Attack.End)
end)
