-- Delayed calls on a screen's own timer (and on the play field's) end that
-- screen, clear the timer they run on, add more calls to it, and end the
-- play field; a call with no timer is made while no screen is current.

CTimed = Class(ScreenBase)

local screens = {}
local fired = 0

function TimedEnd()
  fired = fired + 1
  local screen = screens[#screens]
  if not screen then
    return
  end
  pcall(function()
    local timer = screen:GetTimer()
    Timer("TimedEnd", 0, timer)
    TimerDoString("TimedEnd()", 0, timer)
    timer:Clear()
    Timer("TimedEnd", 0, timer)
    screen:ScreenDestroy()
    screen:Destroy()
    timer:Clear()
  end)
  if fired < 40 then
    local nextScreen = Attack.Screen("CTimed")
    table.insert(screens, nextScreen)
    nextScreen:ScreenShow()
    GM:SetCurrentScreen(nextScreen)
    Timer("TimedEnd", 0, nil)
    TimerDoString("TimedEnd()", 0, nextScreen:GetTimer())
  end
end

CTimerLevel = Class()
function CTimerLevel:init(name) end
function CTimerLevel:OnDefaultLoaded() end
function CTimerLevel:OnDefaultDestroy() end
function CTimerLevel:OnDefaultMouseMove(previous, now) end
function CTimerLevel:OnUpdateCursorOverObject(object) end
function CTimerLevel:OnDefaultUpdate(dt) end

function FieldTimerEnd()
  local field = play_field
  if not field then
    return
  end
  local timer = field:GetTimer()
  timer:Clear()
  Timer("FieldTimerEnd", 0, timer)
  field:Destroy()
  local level = field:GetLevelScreen()
  if level then
    level:DestroySelf()
  end
  Timer("FieldTimerEnd", 0, timer)
end

Attack.Start(function()
  load_level("CTimerLevel", Attack.EMPTY_FILE)
  Timer("FieldTimerEnd", 0, play_field:GetTimer())
  TimerDoString("FieldTimerEnd()", 0, play_field:GetTimer())
  Attack.After(3, function()
    GM:SetCurrentScreen(nil)
    pcall(Timer, "TimedEnd", 0, nil)
    pcall(TimerDoString, "TimedEnd()", 0, nil)
    local first = Attack.Screen("CTimed")
    table.insert(screens, first)
    GM:SetCurrentScreen(first)
    Timer("TimedEnd", 0, nil)
  end)
  Attack.After(25, function()
    Log("timed ends: " .. fired)
    Attack.End()
  end)
end)
