-- See Constants.lua.
function Record(what, ...)
  local seen = {}
  for _, name in ipairs({...}) do
    seen[#seen + 1] = name .. "=" .. tostring(rawget(_G, name) ~= nil)
  end
  Log(table.concat({what, table.concat(seen, " ")}, " "))
end

local LATE = {"APP", "MouseHolder", "GetGameApp", "SetRegisteredFontSettings", "MAIN_FONT"}

Record("GameInit.lua", "GM", unpack(LATE))

function RegisterConsoleCommands()
  Record("RegisterConsoleCommands", unpack(LATE))
end

function InitResources()
  Record("InitResources", unpack(LATE))
end

function StartApplication()
  Log("StartApplication cursor mode " .. APP:GetCursorMode())
  GTimerDoString("Log('PerformExit') APP:PerformExit()", 0.1)
end

function DisplayMessage(caption, text)
  Log("DisplayMessage " .. caption .. "/" .. text)
end

function AppFocusLost()
  Log("AppFocusLost")
end

function AppFocusGain()
  Log("AppFocusGain")
end

function FullScreenChange()
  Log("FullScreenChange")
end

function ProcessConsoleCommand(line)
  return nil
end
