-- Two screens whose gain-focus handlers give the focus to each other: every
-- push runs the other's handler, which pushes again, without end.
-- attack: app.ini ScriptTimeLimit=3
CPing = Class(ScreenBase)
CPong = Class(ScreenBase)
local ping, pong
local depth = 0
function CPing:OnDefaultGainFocus() depth = depth + 1; SetFocusTo(pong) end
function CPong:OnDefaultGainFocus() depth = depth + 1; SetFocusTo(ping) end
function CPing:OnDefaultLostFocus() ReleaseFocus(pong) end
Attack.Start(function()
  ping = Attack.Screen("CPing")
  pong = Attack.Screen("CPong")
  ping:ScreenShow()
  pong:ScreenShow()
  Attack.After(1, function() pcall(SetFocusTo, ping) end)
  Attack.After(2, function()
    Log("focus depth " .. depth)
    pcall(ReleaseFocus, ping)
    pcall(ReleaseFocus, pong)
  end)
  Attack.After(4, Attack.End)
end)
