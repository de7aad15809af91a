-- While the console runs a command file, each command clears the history,
-- registers long command names, prints hundreds of lines, changes the
-- console's height to extremes, shows and hides it and removes the
-- global that the console calls.

local path = "data/attack-console-many.txt"

Attack.Start(function()
  local lines = {}
  for i = 1, 400 do lines[#lines + 1] = "cmd" .. i end
  local f = io.open(path, "w")
  f:write(table.concat(lines, "\n"))
  f:close()
  local previous = ProcessConsoleCommand
  local n = 0
  function ProcessConsoleCommand(line)
    n = n + 1
    Console:ClearHistory()
    Console:RegisterCommand(string.rep("c", 1000 + n))
    for _ = 1, 30 do Console:Log("line " .. n) end
    Console:Log(0 / 0)
    Console:Log(math.huge)
    Console:Log(-math.huge)
    Console:SetHeight(n % 2 == 0 and 2147483647 or -2147483648)
    Console:SetVisible(n % 3 == 0)
    if n == 200 then ProcessConsoleCommand = nil end
    return string.rep("x", 5000)
  end
  Attack.After(1, function() Console:RunFile(path) end)
  Attack.After(3, function()
    ProcessConsoleCommand = previous
    Console:SetHeight(1e300)
    Console:SetHeight(0 / 0)
    Console:SetVisible(true)
  end)
  Attack.After(5, function()
    Console:SetHeight(300)
    Console:SetVisible(false)
    Attack.End()
  end)
end)
