-- Many effectors drive one target; some destroy themselves at their end,
-- the target's effectors are destroyed while they run, the target is
-- destroyed, and the effectors are attached by name to entities that are
-- going, detached and played without a target.

CHost = Class(ScreenBase)

local effectors = {}
local frames = 0

function CHost:Update(dt)
  frames = frames + 1
  local target = TARGET
  if frames == 3 then target:DestroyEffectors() end
  if frames == 4 then
    for _, e in ipairs(effectors) do
      pcall(e.AttachTo, e, "host.target")
      pcall(e.Play, e)
    end
    target:Destroy()
    for _, e in ipairs(effectors) do
      pcall(e.AttachTo, e, "host.target")
      pcall(e.AttachTo, e, target)
      pcall(e.Play, e)
    end
  end
  if frames == 6 then
    for _, e in ipairs(effectors) do
      pcall(e.Detach, e)
      pcall(e.Play, e)
      pcall(e.PlayAt, e, 0)
      pcall(e.AttachTo, e, "host")
      pcall(e.SetDestroysOnEnd, e, true)
      pcall(e.Destroy, e)
      pcall(e.Go, e)
    end
  end
  if frames == 9 then Attack.End() end
end

Attack.Start(function()
  local screen = Attack.Screen("CHost")
  screen:SetName("host")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  TARGET = CreateAutoRegisterEntity()
  TARGET:SetName("target")
  TARGET:AttachTo(screen)
  for i = 1, 40 do
    local e = CreateAnimationEffector()
    e:AttachTo(TARGET)
    e:SetKey(1 + i % 7, 0, 0)
    e:SetKey(1 + i % 7, 0.01 * i, 1)
    e:SetDestroysOnEnd(i % 2 == 0)
    e:SetMode(i % 3 == 0 and 8 or 0)
    e:Play()
    table.insert(effectors, e)
  end
end)
