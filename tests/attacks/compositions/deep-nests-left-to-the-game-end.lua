-- Sequences nested 256 deep, some attached to the screen, some never owned,
-- some held by a sequence that is destroyed in the last frame, all with
-- chains of 256 parent elements below, left for the game's end to delete.

CStage = Class(ScreenBase)

local DEPTH = 256

local function Nest()
  local top = CreateCompositionSequence()
  local at = top
  for i = 2, DEPTH do
    local inner = CreateCompositionSequence()
    at:AddElement(inner)
    inner:Go()
    at = inner
  end
  local parent = nil
  for i = 1, DEPTH do
    local e = CreateCompositionElement("data/texture/ui/slot.png")
    at:AddElement(e)
    if parent then
      e:SetParentElement(parent)
    end
    parent = e
  end
  return top
end

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local attached = Nest()
  attached:AttachTo(screen)
  attached:SetXY(300, 300)
  attached:Play()
  local unowned = Nest()
  unowned:Play()
  local holder = CreateCompositionSequence()
  local held = Nest()
  holder:AddElement(held)
  holder:AttachTo(screen)
  holder:Play()
  Attack.After(3, function()
    holder:Destroy()
    attached:Destroy()
    Attack.End()
  end)
end)
