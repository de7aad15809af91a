-- Elements at the bottom of sequences nested 250 deep hold the focus; taking
-- a nest out of its holder deletes it level by level, and the element's
-- deletion gives the focus back to the screen, whose OnDefaultGainFocus
-- focuses the bottom of the next nest and deletes that one: each script
-- call sits at the bottom of another nest's deletion.

CChain = Class(ScreenBase)

local DEPTH, COUNT = 250, 60
local nests = {}
local nextNest = 1
local armed = false

local function DeleteNext()
  local nest = nests[nextNest]
  if not nest then
    return
  end
  nextNest = nextNest + 1
  SetFocusTo(nest.bottom)
  nest.holder:RemoveElement(nest.top)
end

function CChain:OnDefaultGainFocus()
  if armed then
    DeleteNext()
  end
end

local function BuildNest()
  local holder = CreateCompositionSequence()
  local top = CreateCompositionSequence()
  holder:AddElement(top)
  local at = top
  for i = 2, DEPTH do
    local inner = CreateCompositionSequence()
    at:AddElement(inner)
    at = inner
  end
  local bottom = CreateCompositionElement("data/texture/ui/slot.png")
  at:AddElement(bottom)
  return { holder = holder, top = top, bottom = bottom }
end

Attack.Start(function()
  local screen = Attack.Screen("CChain")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  for i = 1, COUNT do
    nests[i] = BuildNest()
  end
  Attack.After(2, function()
    armed = true
    DeleteNext()
    armed = false
    Log("nests deleted: " .. (nextNest - 1))
  end)
  Attack.After(4, Attack.End)
end)
