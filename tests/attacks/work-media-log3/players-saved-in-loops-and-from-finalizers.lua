-- Players with huge and odd names are added and saved hundreds of times in
-- a frame, from a finalizer, and as the game ends.

Attack.Start(function()
  local names = { "plain", string.rep("N", 100000), "\0nul", "<xml attr=\"&\">", "../../escape", "con", "" }
  for _, n in ipairs(names) do pcall(function() GM:AddPlayer(n) end) end
  for i = 1, 300 do pcall(function() GM:AddPlayer("p" .. i) end) end
  for i = 1, 200 do pcall(function() GM:SavePlayers() end) end
  setmetatable({}, { __gc = function() pcall(function() GM:SavePlayers() end) end })
  KEPT = setmetatable({}, { __gc = function()
    pcall(function() GM:AddPlayer("late") end)
    pcall(function() GM:SavePlayers() end)
  end })
  Attack.After(1, function()
    collectgarbage()
    for i = 1, 50 do pcall(function() GM:SavePlayers() end) end
  end)
  Attack.After(3, Attack.End)
end)
