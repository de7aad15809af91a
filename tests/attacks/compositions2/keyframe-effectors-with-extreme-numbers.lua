-- Keyframe effectors (made by scripts and those of composition elements)
-- get keys with infinite, not-a-number and huge times and values, track
-- numbers out of range, odd modes, delays and life-time windows, screen
-- coordinate keys under a parent scaled to zero, and play on.

Attack.Start(function()
  local screen = GM:GetCurrentScreen()
  local nan, inf = 0 / 0, math.huge
  local numbers = { nan, inf, -inf, 0, -0.0, 1e38, -1e38, 1e-45, 3.4e38, 2 ^ 31, -2 ^ 31 }
  local parent = CreateAutoRegisterEntity()
  parent:SetScale(0)
  local targets = {}
  for i = 1, 4 do
    local target = CreateAutoRegisterEntity()
    target:AttachTo(i % 2 == 0 and parent or screen)
    table.insert(targets, target)
  end
  local sequence = CreateCompositionSequence()
  local element = CreateCompositionElement("data/texture/ui/dialog.png")
  element:SetFrameSynchronizationActive(true)
  sequence:AddElement(element)
  sequence:SetDuration(0.2)
  sequence:SetCyclic(true)
  sequence:AttachTo(screen)

  local effectors = { element:GetEffector(), sequence:GetEffector() }
  for i, target in ipairs(targets) do
    local effector = CreateAnimationEffector()
    effector:AttachTo(target)
    table.insert(effectors, effector)
  end
  for n, effector in ipairs(effectors) do
    for track = -1, 9 do
      for i, time in ipairs(numbers) do
        pcall(effector.SetKey, effector, track, time, numbers[(i + n) % #numbers + 1])
      end
    end
    pcall(effector.SetSmoothMode, effector, 0, false)
    pcall(effector.SetSmoothMode, effector, 3, false)
    pcall(effector.IsSmoothMode, effector, 100)
    pcall(effector.SetKeysMode, effector, 1)
    pcall(effector.SetMode, effector, ({ 1, 4, 8, 9, 12, 13, -1, 2147483647 })[n % 8 + 1])
    pcall(effector.SetLifeTime, effector, numbers[n % #numbers + 1], numbers[(n + 3) % #numbers + 1])
    pcall(effector.SetAnimationTime, effector, numbers[(n + 5) % #numbers + 1])
    pcall(effector.SetCurrentTime, effector, numbers[(n + 7) % #numbers + 1])
    pcall(effector.PlayAt, effector, numbers[(n + 2) % #numbers + 1])
  end
  sequence:Play()
  Attack.After(3, function()
    for n, effector in ipairs(effectors) do
      pcall(effector.Play, effector)
      pcall(effector.SetToFinish, effector)
      pcall(effector.Resume, effector)
      pcall(effector.PlayAt, effector, nan)
      pcall(effector.SetDestroysOnEnd, effector, true)
    end
    sequence:Rewind(nan)
    sequence:Rewind(inf)
    sequence:Rewind(-inf)
  end)
  Attack.After(6, function()
    for n, effector in ipairs(effectors) do
      pcall(effector.EraseAllKeys, effector)
      pcall(effector.SetKey, effector, 1, 0, 0)
      pcall(effector.SetKey, effector, 1, 1e-30, 1e38)
      pcall(effector.SetAnimationTime, effector, -1)
      pcall(effector.Play, effector)
    end
  end)
  Attack.After(9, Attack.End)
end)
