-- The timers of a scripted screen, a level screen and a play field are kept,
-- given actions that destroy their owners, and used after the owners went.

CTimScr = Class(ScreenBase)
-- Each run schedules itself again on every kept timer.
local runs = 0
function KeepTiming()
  runs = runs + 1
  if runs > 2000 then return end
  for _, t in ipairs(timers) do pcall(Timer, "KeepTiming", 0, t) end
end
CTimLvl = Class()
function CTimLvl:init() end
function CTimLvl:OnDefaultLoaded() end

Attack.Start(function()
  local s = Attack.Screen("CTimScr")
  load_level("CTimLvl", Attack.EMPTY_FILE)
  local f = play_field
  local level = f:GetLevelScreen()
  local timers = { s:GetTimer(), level:GetTimer(), f:GetTimer(), level:GetPanel():GetTimer() }
  _G.killers = {
    function() s:Destroy() end,
    function() level:DestroySelf() end,
  }
  for _, t in ipairs(timers) do
    TimerDoString("killers[1]()", 0, t)
    TimerDoString("killers[2]()", 0, t)
    TimerDoString("for _, t in ipairs(timers) do t:Clear() end", 0, t)
    Timer("KeepTiming", 0, t)
  end
  _G.timers = timers
  Attack.After(2, function()
    for _, t in ipairs(timers) do
      pcall(t.Clear, t)
      pcall(TimerDoString, "Log('late')", 0, t)
      pcall(Timer, "KeepTiming", 0, t)
    end
  end)
  Attack.After(4, Attack.End)
end)
