-- A top sequence's end action, run from the entity manager's walk, moves its
-- sequence to another screen, hands it to that screen with AttachElement,
-- nests it in another sequence, takes it out again and destroys the screen
-- it first stood on.

CFirst = Class(ScreenBase)
CSecond = Class(ScreenBase)

Attack.Start(function()
  local first = Attack.Screen("CFirst")
  local second = Attack.Screen("CSecond")
  first:ScreenShow()
  GM:SetCurrentScreen(first)
  local sequence = CreateCompositionSequence()
  sequence:AddElement(CreateCompositionElement("data/texture/ui/dialog.png"))
  sequence:SetDuration(0.05)
  sequence:SetDestroysOnEnd(false)
  local holder = CreateCompositionSequence()
  holder:AttachTo(second)
  local ends = 0
  function OnMoved()
    ends = ends + 1
    sequence:AttachTo(second)
    second:AttachElement(sequence)
    holder:AddElement(sequence)
    sequence:Play()
    holder:RemoveElement(sequence)
    pcall(sequence.AttachTo, sequence, first)
    pcall(first.Destroy, first)
    GM:SetCurrentScreen(second)
    if ends < 3 then
      local again = CreateCompositionSequence()
      again:SetDuration(0.01)
      again:SetEndAction("OnMoved")
      again:AttachTo(second)
      again:Play()
      sequence = again
    end
  end
  sequence:SetEndAction("OnMoved")
  sequence:AttachTo(first)
  sequence:Play()
  holder:Play()
  Attack.After(12, function() Log("moved " .. ends .. " times") end)
  Attack.After(14, Attack.End)
end)
