-- A sequence that does not destroy itself at its end has an end action that
-- rewinds it to a time past its duration, which runs the end action again
-- from inside itself.
local T = "data/texture/ui/dialog.png"
local calls = 0
function OnSeqEnd()
  calls = calls + 1
  if calls > 5000 then return end
  SEQ:Rewind(100)
end
Attack.Start(function()
  local screen = Attack.Screen("ScreenBase")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  SEQ = CreateCompositionSequence()
  SEQ:AddElement(CreateCompositionElement(T))
  SEQ:SetDuration(0.05)
  SEQ:SetDestroysOnEnd(false)
  SEQ:SetEndAction("OnSeqEnd")
  SEQ:AttachTo(screen)
  SEQ:Play()
end)
Attack.After(12, function() Log("end action ran " .. calls .. " times") end)
Attack.After(13, Attack.End)
