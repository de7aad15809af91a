-- A console command file whose one command runs the same file again: the
-- command calls the scripts, which read the file and run its line, nesting
-- without end.

local path = "data/attack-console-commands.txt"
local depth = 0

Attack.Start(function()
  local f = io.open(path, "w")
  f:write("; comment\nagain\n")
  f:close()
  local previous = ProcessConsoleCommand
  function ProcessConsoleCommand(line)
    if line == "again" then
      depth = depth + 1
      Console:RunFile(path)
      return "deep " .. depth
    end
    return previous(line)
  end
  Attack.After(1, function() Console:RunFile(path) end)
  Attack.After(3, function()
    Log("console depth " .. depth)
    Attack.End()
  end)
end)
