-- End actions of nested sequences that, while their holder walks its
-- elements, pause it, restart it (Resume on a running sequence), rewind it
-- to either end and to times, delay it, make it cyclic, change its speed and
-- duration, and destroy it, one action per frame in turn.

CStage = Class(ScreenBase)

local outer
local turn = 0
local actions = {
  function() outer:Pause() end,
  function() outer:Resume() outer:Resume() end,
  function() outer:Rewind(true) end,
  function() outer:Rewind(false) end,
  function() outer:Rewind(0.5) end,
  function() outer:PlayWithDelay(-1) end,
  function() outer:PlayWithDelay(0.05) end,
  function() outer:SetCyclic(true) outer:SetDuration(0.01) end,
  function() outer:SetSpeed(100) end,
  function() outer:PlayFrom(0.3, 0.31) end,
  function() outer:SetCyclic(false) outer:SetDestroysOnEnd(true) outer:SetDuration(0) end,
  function() outer:Destroy() end,
}

local Ender = {}
Ender.__index = Ender

function Ender:Ends()
  turn = turn + 1
  -- The inner sequence starts over, to end again.
  self.inner:Play()
  local action = actions[(turn - 1) % #actions + 1]
  pcall(action)
end

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  outer = CreateCompositionSequence()
  outer:SetDuration(100)
  for i = 1, 8 do
    local inner = CreateCompositionSequence()
    local e = CreateCompositionElement("data/texture/ui/slot.png")
    e:GetEffector():SetKey(1, 0, i)
    e:GetEffector():SetKey(1, 0.1, i * 30)
    inner:AddElement(e)
    inner:SetDuration(0.005 * i)
    inner:SetCyclic(false)
    inner:SetDestroysOnEnd(false)
    inner:SetEndAction("Ends", setmetatable({ inner = inner }, Ender))
    inner:Play()
    outer:AddElement(inner)
  end
  outer:AttachTo(screen)
  outer:Play()
  -- The holder is taken out of its pause every few frames.
  for frame = 3, 27, 3 do
    Attack.After(frame, function() pcall(outer.Resume, outer) end)
  end
  Attack.After(30, function()
    Log("inner end actions: " .. turn)
    Attack.End()
  end)
end)
