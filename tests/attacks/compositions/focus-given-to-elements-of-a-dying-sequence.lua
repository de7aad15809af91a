-- The elements of a sequence hold the focus when the sequence is destroyed:
-- as the sweep deletes them one by one, the screen below regains the focus
-- each time, and its OnDefaultGainFocus moves the sequence's other elements
-- (still waiting to be deleted) into a new sequence, focuses them, plays
-- and destroys that sequence too.

CStage = Class(ScreenBase)

local elements = {}
local rescued = {}
local gains = 0

function CStage:OnDefaultGainFocus()
  gains = gains + 1
  if gains > 400 then
    return
  end
  local keeper = CreateCompositionSequence()
  for _, e in ipairs(elements) do
    pcall(keeper.AddElement, keeper, e)
    pcall(SetFocusTo, e)
  end
  pcall(keeper.AttachTo, keeper, self.screen)
  pcall(keeper.Play, keeper)
  pcall(keeper.Destroy, keeper)
  table.insert(rescued, keeper)
end

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local sequence = CreateCompositionSequence()
  for i = 1, 30 do
    local e = CreateCompositionElement("data/texture/ui/slot.png")
    sequence:AddElement(e)
    table.insert(elements, e)
  end
  sequence:AttachTo(screen)
  sequence:Play()
  for _, e in ipairs(elements) do
    SetFocusTo(e)
  end
  SetFocusTo(sequence)
  Attack.After(2, function()
    sequence:Destroy()
  end)
  Attack.After(4, function()
    for _, e in ipairs(elements) do
      pcall(ReleaseFocus, e)
    end
    Log("focus regained " .. gains .. " times")
  end)
  Attack.After(6, Attack.End)
end)
