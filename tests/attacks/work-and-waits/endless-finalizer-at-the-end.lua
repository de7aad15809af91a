-- attack: app.ini ScriptWatchdogGrace=2
-- A finalizer that never returns runs as the scripts close at the game's
-- end, where no time budget can stop it: the watchdog ends the game with
-- status 1 and its Error row, 2 s after the end began.

Attack.Start(function()
  KEPT = setmetatable({}, { __gc = function() while true do end end })
  Attack.After(1, Attack.End)
end)
