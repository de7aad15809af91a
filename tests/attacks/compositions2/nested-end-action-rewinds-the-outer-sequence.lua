-- A sequence inside another one ends, and its end action sets the outer
-- sequence's time, which sets the inner one's time past its end again, and
-- so on from inside each end action; a third level removes itself.

Attack.Start(function()
  local outer = CreateCompositionSequence()
  outer:SetDuration(5)
  local inner = CreateCompositionSequence()
  inner:SetDuration(0.05)
  inner:SetDestroysOnEnd(false)
  local innermost = CreateCompositionSequence()
  innermost:SetDuration(0.02)
  inner:AddElement(innermost)
  outer:AddElement(inner)
  local depth = 0
  function OnInnerEnd()
    depth = depth + 1
    outer:Rewind(1)
    outer:PlayFrom(2, 3)
  end
  function OnInnermostEnd()
    inner:RemoveElement(innermost)
    outer:AddElement(innermost)
    inner:Rewind(4)
  end
  inner:SetEndAction("OnInnerEnd")
  innermost:SetEndAction("OnInnermostEnd")
  outer:AttachTo(GM:GetCurrentScreen())
  outer:Play()
  inner:Play()
  innermost:Play()
  Attack.After(12, function() Log("inner end actions: " .. depth) end)
  Attack.After(14, Attack.End)
end)
