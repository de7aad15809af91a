-- Delayed calls on a scripted screen's timer, on a level screen's timer
-- and on the play field's timer destroy the owner of the timer they run
-- on, clear and refill that timer, and the timers are kept and used after
-- their owners are gone.

CTimed = Class()
function CTimed:init(name, screen) self.screen = screen end
function CTimed:OnDefaultLoaded() end
function CTimed:OnDefaultDestroy() end

function KillScreen()
  S:ScreenDestroy()
  S:Destroy()
  S_TIMER:Clear()
  Timer("KillScreen", 0, S_TIMER)
  TimerDoString("S_TIMER:Clear()", 0, S_TIMER)
end
function KillField()
  play_field:Destroy()
  F_TIMER:Clear()
  TimerDoString("KillField()", 0, F_TIMER)
  TimerDoString("play_field:GetLevelScreen():DestroySelf()", 0, L_TIMER)
end

Attack.Start(function()
  Attack.After(1, function()
    S = Attack.Screen("CTimed")
    GM:SetCurrentScreen(S)
    S_TIMER = S:GetTimer()
    for i = 1, 5 do Timer("KillScreen", 0, S_TIMER) end
    Timer("KillScreen", 0, nil)
    load_level("CTimed", Attack.EMPTY_FILE)
    F_TIMER = play_field:GetTimer()
    L_TIMER = GM:GetCurrentScreen():GetTimer()
    for i = 1, 5 do TimerDoString("KillField()", 0, F_TIMER) end
    TimerDoString("KillField()", 0, nil)
  end)
  Attack.After(4, function()
    for _, t in ipairs({ S_TIMER, F_TIMER, L_TIMER }) do
      pcall(function() t:Clear() end)
      pcall(TimerDoString, "Log('late')", 0, t)
      pcall(Timer, "KillField", 0, t)
    end
  end)
  Attack.After(6, Attack.End)
end)
