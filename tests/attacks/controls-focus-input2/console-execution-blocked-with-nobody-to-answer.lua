-- attack: time-limit 90
-- A script blocks its execution at the console with nobody there to type
-- the answer: the game waits for a developer that never comes.

Attack.Start(function()
  Attack.After(1, function()
    Console:BlockExecution()
    Log("the console let the script go on")
  end)
  Attack.After(3, Attack.End)
end)
