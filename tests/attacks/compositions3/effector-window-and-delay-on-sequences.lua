-- The own effectors of nested sequences get life-time windows and delays
-- that hide and show them every frame, reverse and ping-pong modes and
-- frame synchronisation with zero-width windows, while the outer one is
-- paused, resumed and played from ranges each frame.
local T = "data/texture/ui/dialog.png"
local outer
CToggler = Class(ScreenBase)
local frames = 0
function CToggler:Update(dt)
  frames = frames + 1
  if frames == 10 then Attack.After(1, Attack.End) end
  if frames > 10 or not outer then return end
  if frames % 2 == 0 then outer:Pause() else outer:Resume() end
  outer:PlayFrom(frames * 0.01, frames * 0.01)
  outer:PlayWithDelay(0)
end
Attack.Start(function()
  local screen = Attack.Screen("CToggler")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  outer = CreateCompositionSequence()
  local holder = outer
  for i = 1, 8 do
    local n = CreateCompositionSequence()
    local e = CreateCompositionElement(T)
    local ef = e:GetEffector()
    ef:SetLifeTime(0.01 * i, 0.01 * i)
    ef:PlayAt(-0.5)
    e:SetFrameSynchronizationActive(true)
    n:AddElement(e)
    local f = n:GetEffector()
    f:SetLifeTime(0.02, 0.021)
    f:SetMode(({ 1, 8, 9, 5, 13 })[i % 5 + 1])
    f:SetKey(4, 0, 0); f:SetKey(4, 0.03, 1)
    f:PlayAt(0.01)
    n:SetDuration(0.05)
    n:SetSpeed(-1 + i)
    n:SetCyclic(i % 2 == 0)
    pcall(holder.AddElement, holder, n)
    pcall(n.SetParentElement, n, holder)
    n:Play()
    holder = n
  end
  outer:SetDuration(0.1)
  outer:SetCyclic(true)
  outer:AttachTo(screen)
  outer:Play()
end)
