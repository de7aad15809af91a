-- attack: app.ini ScriptTimeLimit=3
-- A button's enter handler calls the button's Go, which enters again before
-- the first enter is recorded: the handler recurses without end. One button
-- recurses once a level, another twice (an endless tree), a third through
-- Stop and Go in turn, with its leave handler calling Go.

local calls = 0
local single, double, pingpong

function EnterOnce()
  calls = calls + 1
  single:Go()
end

function EnterTwice()
  calls = calls + 1
  double:Go()
  double:Go()
end

function EnterStops()
  calls = calls + 1
  pingpong:Stop()
  pingpong:Go()
end

function LeaveGoes()
  calls = calls + 1
  pingpong:Go()
end

local function NewButton(name, x, enter, leave)
  local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", name, nil)
  b:SetRect(0, 0, 60, 60)
  b:SetXY(x, 300)
  b:UseRectTestpointOnly(true)
  b:SetEventHandlerOnEnter(enter)
  if leave then
    b:SetEventHandlerOnLeave(leave)
  end
  return b
end

Attack.Start(function()
  single = NewButton("single", 100, "EnterOnce")
  double = NewButton("double", 300, "EnterTwice")
  pingpong = NewButton("pingpong", 500, "EnterStops", "LeaveGoes")
  Attack.After(1, function() MouseHolder:SetXY(100, 300) end)
  Attack.After(3, function()
    Log("single: " .. calls .. " calls")
    calls = 0
    MouseHolder:SetXY(300, 300)
  end)
  Attack.After(5, function()
    Log("double: " .. calls .. " calls")
    calls = 0
    MouseHolder:SetXY(500, 300)
  end)
  Attack.After(7, function()
    Log("pingpong: " .. calls .. " calls")
    MouseHolder:SetXY(900, 700)
  end)
  Attack.After(9, Attack.End)
end)
