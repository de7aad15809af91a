-- attack: app.ini ScriptTimeLimit=0
-- attack: time-limit 60
-- With the time budget off, nothing ends a call that never returns: here
-- it waits for a process the game started (whose number it leaves in the
-- application folder's sleeper.pid), which must go with the game.

Attack.Start(function()
  Attack.After(1, function()
    os.execute("echo $$ > sleeper.pid; exec sleep 600")
    Attack.End()
  end)
end)
