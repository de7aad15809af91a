-- A sequence played from a time past its duration ends inside PlayFrom
-- itself; its end action plays it from past the end again, and rewinds it to
-- a time past the end, so each end action starts the next from inside the
-- engine's call, until the scripts' call depth runs out.

local sequence
local calls = 0

function ReplayFromPastTheEnd()
  calls = calls + 1
  if calls % 2 == 0 then
    sequence:PlayFrom(5, 9)
  else
    sequence:Rewind(7)
  end
  sequence:Go()
end

Attack.Start(function()
  sequence = CreateCompositionSequence()
  local glow = CreateCompositionElement("data/texture/ui/hintglow.png")
  glow:GetEffector():SetKey(1, 0, 0)
  glow:GetEffector():SetKey(1, 1, 100)
  sequence:AddElement(glow)
  sequence:SetDuration(1)
  sequence:SetDestroysOnEnd(false)
  sequence:SetEndAction("ReplayFromPastTheEnd")
  Attack.After(1, function()
    sequence:PlayFrom(5)
    Log("the end action ran " .. calls .. " times")
    -- Once more, with the sequence destroying itself at its end.
    sequence:SetDestroysOnEnd(true)
    calls = 0
    sequence:Rewind(3)
    Log("and " .. calls .. " times more")
  end)
  Attack.After(3, function()
    pcall(sequence.Play, sequence)
  end)
  Attack.After(4, Attack.End)
end)
