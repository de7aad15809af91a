-- attack: app.ini ScriptTimeLimit=2
-- Calls that never return: the time budget (2 s here, 30 s by default) ends
-- each as a script error, also one whose loop sits in a pcall that swallows
-- the budget's error, and the game goes on to its end. Once a call is past
-- its budget, nothing more of that call runs: the end comes in a call of
-- its own.

Attack.Start(function()
  Attack.After(1, function()
    while true do end
  end)
  Attack.After(2, function()
    while true do
      pcall(function() while true do end end)
    end
  end)
  Attack.After(3, Attack.End)
end)
