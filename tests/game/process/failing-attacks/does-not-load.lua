-- A script with a syntax error never runs, and so never ends the game.
Attack.Start(function()
  Attack.After(1, Attack.End)
end
