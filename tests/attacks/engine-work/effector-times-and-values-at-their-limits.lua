-- Keyframe effectors on texts and their parents get keys at infinite and
-- huge times, NaN and infinite values on every track, animation times,
-- life-time windows, delays and current times of NaN, infinity and 0, in
-- loop and ping-pong modes, and are played, rewound and resumed each frame.

CEffectors = Class(ScreenBase)

local NAN = 0 / 0
local INF = math.huge
local values = { NAN, INF, -INF, 0, -0.0, 1e-45, 1e38, -1e38, 1e300, -1 }
local frames = 0
local effectors = {}

local function V(k) return values[(k % #values) + 1] end

function CEffectors:Build()
  for i = 1, 12 do
    local parent = CreateTextEntityWOLocalization(MAIN_FONT, "parent " .. i)
    parent:AttachTo(self.screen)
    parent:SetXY(80 * i, 300)
    local child = CreateTextEntityWOLocalization(MAIN_FONT, "child\nof " .. i)
    child:AttachTo(parent)
    child:SetBorderSize(100, 40)
    child:SetAutoScale(true)
    local e = CreateAnimationEffector()
    e:AttachTo(i % 2 == 0 and parent or child)
    for track = 1, 7 do
      for k = 1, 6 do pcall(e.SetKey, e, track, V(k + track) * (k % 2 == 0 and 1 or -1), V(k * track + i)) end
      e:SetSmoothMode(track, (i + track) % 2 == 0)
    end
    e:SetMode(({ 2, 4, 8, 9, 5, 12, 13, 1, 0, -1, 2147483647, 0x7FFFFFF0 })[i])
    e:SetKeysMode(i % 2)
    table.insert(effectors, e)
  end
end

function CEffectors:Update(dt)
  frames = frames + 1
  for i, e in ipairs(effectors) do
    local k = i + frames
    pcall(e.SetAnimationTime, e, V(k))
    pcall(e.SetLifeTime, e, V(k + 1), V(k + 2))
    pcall(e.SetCurrentTime, e, V(k + 3))
    if k % 4 == 0 then pcall(e.PlayAt, e, V(k + 4)) end
    if k % 4 == 1 then pcall(e.Play, e) end
    if k % 4 == 2 then pcall(e.SetToFinish, e); pcall(e.Resume, e) end
    if k % 4 == 3 then pcall(e.SetToStart, e); pcall(e.Go, e) end
    pcall(e.SetDestroysOnEnd, e, false)
    pcall(e.GetCurrentTime, e)
    pcall(e.GetAnimationTime, e)
  end
  if frames == 14 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local screen = Attack.Screen("CEffectors")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
end)

-- Ends the game even when the screen above could not be made.
Attack.Start(function() Attack.After(40, Attack.End) end)
