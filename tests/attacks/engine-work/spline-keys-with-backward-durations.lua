-- attack: time-limit 60
-- Spline position keys, a tenth of the largest step count the engine
-- accepts, on durations that run backwards (each key earlier than the ones
-- before), then the largest count with NaN, infinite and tiny durations;
-- the effectors are played. Each call must stay short.

CSpline = Class(ScreenBase)

local frames = 0
local last = os.clock()
local NAN = 0 / 0
local INF = math.huge

function CSpline:Update(dt)
  frames = frames + 1
  local target = CreateTextEntityWOLocalization(MAIN_FONT, "moved")
  target:AttachTo(self.screen)
  local e = CreateAnimationEffector()
  e:AttachTo(target)
  local p0, p1, p2, p3 = Vector(0, 0), Vector(100, 0), Vector(100, 100), Vector(0, 100)
  local settings = {
    { 100000, -1, 0 },
    { 100000, -1e30, 1e30 },
    { 100000, -1e-3, 0 },
    { 1000000, NAN, 0 },
    { 1000000, INF, -INF },
    { 1000000, 1e-30, 0 },
  }
  local s = settings[((frames - 1) % #settings) + 1]
  pcall(MakePositionKeysBySpline, e, p0, p1, p3, p2, s[1], s[2], s[3])
  pcall(e.Play, e)
  local now = os.clock()
  Log(string.format("frame %d: %.2f s", frames, now - last))
  last = now
  if frames == 6 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local screen = Attack.Screen("CSpline")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
end)

-- Ends the game even when the screen above could not be made.
Attack.Start(function() Attack.After(40, Attack.End) end)
