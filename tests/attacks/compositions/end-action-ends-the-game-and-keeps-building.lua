-- A sequence's end action ends the game, then goes on making sequences and
-- elements, attaching and playing them and ending the game again; a second
-- sequence ends in the same frame and does the same.

CStage = Class(ScreenBase)

local screen
local made = {}

local ended = 0

function EndTheGame()
  ended = ended + 1
  Log("an end action ends the game, time " .. ended)
  APP:PerformExit()
  for i = 1, 20 do
    local ok, sequence = pcall(CreateCompositionSequence)
    if ok and sequence then
      pcall(function()
        sequence:AddElement(CreateCompositionElement("data/texture/ui/slot.png"))
        sequence:SetDuration(0.01)
        sequence:SetEndAction("EndTheGame")
        sequence:AttachTo(screen)
        sequence:Play()
      end)
      table.insert(made, sequence)
    end
  end
  pcall(Attack.Screen, "CStage")
  APP:PerformExit()
end

function CStage:OnDefaultBeforeDestroy()
  -- The screen going at the game's end plays what it holds once more.
  for _, s in ipairs(made) do
    pcall(s.Play, s)
    pcall(s.PlayFrom, s, 100)
  end
  pcall(EndTheGame)
end

Attack.Start(function()
  screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  for i = 1, 2 do
    local sequence = CreateCompositionSequence()
    sequence:SetDuration(0.01)
    sequence:SetEndAction("EndTheGame")
    sequence:AttachTo(screen)
    sequence:Play()
    table.insert(made, sequence)
  end
  -- In case the end action never ran.
  Attack.After(60, Attack.End)
end)
