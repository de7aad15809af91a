-- The game is ended from a finalizer that runs during play, and again from
-- one that runs as the scripts close.

Attack.Start(function()
  setmetatable({}, { __gc = function() APP:PerformExit() end })
  KEPT = setmetatable({}, { __gc = function()
    APP:PerformExit()
    pcall(Attack.Screen, "CNothing")
  end })
  Attack.After(1, function() collectgarbage() end)
end)
