-- The console's command handler runs a file of commands that calls the
-- handler again, clears the history the console is walking, opens and
-- closes the console and resizes it to extreme heights, while a button
-- under the mouse toggles the console from its handlers.

local depth = 0
local runs = 0

Attack.Start(function()
  local file = io.open("data/console-loop.txt", "w")
  file:write("again\n;comment\n\n" .. string.rep("x", 70000) .. "\nclear\nagain\ny\n")
  file:close()
  local original = ProcessConsoleCommand
  function ProcessConsoleCommand(line)
    runs = runs + 1
    if line == "again" and depth < 8 then
      depth = depth + 1
      Console:RunFile("data/console-loop.txt")
      depth = depth - 1
    elseif line == "clear" then
      Console:ClearHistory()
      Console:SetHeight(({ -2147483647 - 1, 2147483647, 0, -1 })[runs % 4 + 1])
      Console:SetVisible(runs % 2 == 0)
    end
    return original(line:sub(1, 20))
  end
  function ConsoleEnter()
    Console:SetVisible(true)
    Console:RunFile("data/no-such-file.txt")
    Console:RunFile("data")
    Console:Log(0 / 0)
    Console:Log(string.rep("%s%n", 1000))
  end
  function ConsoleLeave()
    Console:SetVisible(false)
    Console:SetHeight(300)
  end
  local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "console", nil)
  b:SetXY(512, 600)
  b:SetRect(412, 550, 200, 100)
  b:UseRectTestpointOnly(true)
  b:SetEventHandlerOnEnter("ConsoleEnter")
  b:SetEventHandlerOnLeave("ConsoleLeave")
  Attack.After(1, function()
    Console:RunFile("data/console-loop.txt")
    Log(runs .. " console commands")
  end)
  for f = 2, 8 do
    Attack.After(f, function()
      MouseHolder:SetXY(512, f % 2 == 0 and 600 or 100)
    end)
  end
  Attack.After(10, function()
    Console:SetVisible(false)
    Attack.End()
  end)
end)
