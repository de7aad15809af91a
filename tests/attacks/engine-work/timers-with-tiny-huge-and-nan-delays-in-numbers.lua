-- attack: time-limit 90
-- Tens of thousands of delayed calls go to the global timer and to a
-- screen's timer at once with delays of 0, the smallest float, NaN, minus
-- infinity and infinity; calls that re-add themselves and a call that
-- clears the timer it runs from. The frames must stay short and the game
-- must end.

CTimers = Class(ScreenBase)

local NAN = 0 / 0
local INF = math.huge
local delays = { 0, 1e-45, -1e-45, NAN, -INF, INF, 1e30, -1, 1e-7 }
local frames = 0
local last = os.clock()
COUNTER = 0

function Bump() COUNTER = COUNTER + 1 end

function Again()
  COUNTER = COUNTER + 1
  TimerDoString("Again()", 0, SCREEN_TIMER)
end

function CTimers:Update(dt)
  frames = frames + 1
  SCREEN_TIMER = self.screen:GetTimer()
  if frames == 2 then
    for i = 1, 20000 do
      local d = delays[(i % #delays) + 1]
      GTimerDoString("Bump()", d)
      TimerDoString("Bump()", d, SCREEN_TIMER)
      Timer("Bump", d, i % 2 == 0 and SCREEN_TIMER or nil)
    end
    for i = 1, 50 do TimerDoString("Again()", 0, SCREEN_TIMER) end
    TimerDoString(string.rep("Bump() ", 10000), NAN, nil)
    Timer(string.rep("x", 100000), 0, SCREEN_TIMER)
    Timer("", 0, nil)
    TimerDoString("", INF, SCREEN_TIMER)
  end
  if frames == 4 then
    TimerDoString("SCREEN_TIMER:Clear()", 0, SCREEN_TIMER)
    GTimerDoString("SCREEN_TIMER:Clear()", 1e-45)
  end
  local now = os.clock()
  Log(string.format("frame %d: %.2f s, %d calls", frames, now - last, COUNTER))
  last = now
  if frames == 8 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local screen = Attack.Screen("CTimers")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
end)

-- Ends the game even when the screen above could not be made.
Attack.Start(function() Attack.After(40, Attack.End) end)
