-- Keyframe effectors (script-made and elements' own) fed keys at NaN,
-- infinite, huge, negative and denormal times and values, on tracks outside
-- 1 to 7, in every mode, with odd animation times, windows and delays, and
-- drawn for a few frames.

CStage = Class(ScreenBase)

local huge, nan = math.huge, 0 / 0
local times = { nan, huge, -huge, 1e38, -1e38, 3e38, -3e38, 0, -0.0, 1e-45, -1e-45, 0.5, 2 ^ 31, -1 }
local values = { nan, huge, -huge, 1e38, -1e38, 0, 1e-45, 2, -2, 2 ^ 63 }

local function Feed(fx)
  for _, track in ipairs({ -2 ^ 31, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 2 ^ 31 - 1, 2 ^ 40 }) do
    for i, t in ipairs(times) do
      pcall(fx.SetKey, fx, track, t, values[(i % #values) + 1])
    end
    pcall(fx.SetSmoothMode, fx, track, track % 2 == 0)
    pcall(fx.IsSmoothMode, fx, track)
  end
end

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local sequence = CreateCompositionSequence()
  local all = {}
  local modes = { 0, 1, 4, 5, 8, 9, 12, 13, -1, 2 ^ 31 - 1 }
  for i, mode in ipairs(modes) do
    local e = CreateCompositionElement("data/texture/ui/slot.png")
    sequence:AddElement(e)
    local own = e:GetEffector()
    Feed(own)
    own:SetMode(mode)
    own:SetKeysMode(i % 2)
    own:SetAnimationTime(times[i])
    own:SetLifeTime(times[i], times[#times - i + 1])
    own:PlayAt(times[(i + 3) % #times + 1])
    local loose = CreateAnimationEffector()
    loose:AttachTo(e)
    Feed(loose)
    loose:SetMode(mode)
    loose:SetKeysMode(1)
    loose:SetDestroysOnEnd(i % 2 == 0)
    loose:SetCurrentTime(times[i])
    loose:Play()
    local onScreen = CreateAnimationEffector()
    onScreen:AttachTo(screen)
    Feed(onScreen)
    onScreen:SetMode(mode)
    onScreen:SetLifeTime(-huge, huge)
    onScreen:Play()
    table.insert(all, own)
    table.insert(all, loose)
    table.insert(all, onScreen)
  end
  sequence:AttachTo(screen)
  sequence:SetDuration(100)
  sequence:Play()
  Attack.After(4, function()
    for _, fx in ipairs(all) do
      pcall(fx.SetToFinish, fx)
      pcall(fx.SetCurrentTime, fx, nan)
      pcall(fx.Resume, fx)
      pcall(fx.EraseAllKeys, fx)
      pcall(fx.SetKey, fx, 1, -huge, 5)
      pcall(fx.Play, fx)
    end
  end)
  Attack.After(8, Attack.End)
end)
