-- A sequence on a scripted screen whose end action (a method of the screen's
-- script object) destroys that screen, opens another, and keeps using the
-- sequence, its elements and the old screen; the sequence goes with the
-- screen in the same frame.

CPlayground = Class(ScreenBase)

local screens = {}
local sequences = {}
local ends = 0

local function Build(screen)
  local sequence = CreateCompositionSequence()
  local element = CreateCompositionElement("data/texture/ui/dialog.png")
  element:GetEffector():SetKey(5, 0, 0.1)
  element:GetEffector():SetKey(5, 0.1, 2)
  sequence:AddElement(element)
  sequence:SetDuration(0.05)
  sequence:SetDestroysOnEnd(false)
  return sequence, element
end

function CPlayground:Build()
  table.insert(screens, self.screen)
  local sequence, element = Build(self.screen)
  self.sequence, self.element = sequence, element
  sequence:SetEndAction("OnSequenceEnd", self)
  sequence:AttachTo(self.screen)
  sequence:Play()
  table.insert(sequences, sequence)
end

function CPlayground:OnSequenceEnd()
  ends = ends + 1
  local old = self.screen
  old:ScreenDestroy()
  if ends < 8 then
    local next = Attack.Screen("CPlayground")
    next:ScreenShow()
    GM:SetCurrentScreen(next)
  end
  -- The old screen is going; the sequence still lives this frame.
  pcall(self.sequence.Play, self.sequence)
  pcall(self.sequence.AttachTo, self.sequence, old)
  pcall(self.element.SetParentElement, self.element, self.sequence)
  pcall(GM.SetCurrentScreen, GM, old)
end

function CPlayground:OnDefaultBeforeDestroy()
  -- Replay the sequence of a screen as it goes.
  pcall(self.sequence.Play, self.sequence)
  pcall(self.sequence.AttachTo, self.sequence, self.screen)
end

Attack.Start(function()
  local screen = Attack.Screen("CPlayground")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  Attack.After(30, function()
    for _, s in ipairs(sequences) do
      pcall(s.Play, s)
      pcall(s.Rewind, s, true)
    end
    for _, s in ipairs(screens) do
      pcall(s.ScreenDestroy, s)
    end
    Log("screens closed from end actions: " .. ends)
  end)
  Attack.After(32, Attack.End)
end)
