-- Players with huge and odd names are added and saved dozens of times in a
-- frame, from a finalizer, and as the game ends. (Each save of some three
-- hundred players takes tens of milliseconds in the sanitizer build: the
-- loops stay well inside the scripts' time budget on a busy machine, and
-- the game's end is asked for first, so that it comes whatever the loops do.)

Attack.Start(function()
  Attack.After(3, Attack.End)
  local names = { "plain", string.rep("N", 100000), "\0nul", "<xml attr=\"&\">", "../../escape", "con", "" }
  for _, n in ipairs(names) do pcall(function() GM:AddPlayer(n) end) end
  for i = 1, 300 do pcall(function() GM:AddPlayer("p" .. i) end) end
  for i = 1, 40 do pcall(function() GM:SavePlayers() end) end
  setmetatable({}, { __gc = function() pcall(function() GM:SavePlayers() end) end })
  KEPT = setmetatable({}, { __gc = function()
    pcall(function() GM:AddPlayer("late") end)
    pcall(function() GM:SavePlayers() end)
  end })
  Attack.After(1, function()
    collectgarbage()
    for i = 1, 20 do pcall(function() GM:SavePlayers() end) end
  end)
end)
