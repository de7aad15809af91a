-- The attack harness, loaded at the end of the game's start script just
-- before the attack script. It only schedules: an attack script does its
-- work in the engine's own callbacks and ends the game itself.

Attack = {}

-- Frames counted since the first screen went up.
Attack.frame = 0

-- A file that defines nothing, for CreateScriptedScreen when the class is
-- already defined (by the attack script itself).
Attack.EMPTY_FILE = "data/Scripts/Attack/Empty.lua"

local starters = {}
local due = {}

-- Runs each function, every one whatever the others do; their errors are
-- raised together afterwards, so the engine logs them as a script error.
local function RunAll(functions)
  local errors = {}
  for _, fn in ipairs(functions) do
    local ok, err = xpcall(fn, debug.traceback)
    if not ok then
      table.insert(errors, tostring(err))
    end
  end
  if #errors > 0 then
    error(table.concat(errors, "\n"), 0)
  end
end

-- One pass of the global timer a frame: an action added during a pass
-- first runs in the next frame.
function Attack.Tick()
  GTimerDoString("Attack.Tick()", 0)
  Attack.frame = Attack.frame + 1
  local now = due[Attack.frame]
  due[Attack.frame] = nil
  if now then
    RunAll(now)
  end
end

-- fn runs once the game's first screen is up.
function Attack.Start(fn)
  table.insert(starters, fn)
end

-- fn runs from the global timer, frames frames from now (at least one).
-- A script that pauses or clears the global timer stops these too.
function Attack.After(frames, fn)
  local at = Attack.frame + math.max(1, math.floor(tonumber(frames) or 1))
  due[at] = due[at] or {}
  table.insert(due[at], fn)
end

-- Ends the game the way its Quit button does: the players are saved, the
-- screens close and the scripts' finalizers run.
function Attack.End()
  APP:PerformExit()
end

-- A screen of the script class named className, which the attack script
-- defines as a global (see data/Scripts/Lib/ScreenBase.lua for the calls
-- such a class receives).
function Attack.Screen(className)
  return CreateScriptedScreen(Attack.EMPTY_FILE, className)
end

local StartGame = StartApplication
function StartApplication()
  StartGame()
  GTimerDoString("Attack.Tick()", 0)
  RunAll(starters)
end

-- Loads and runs the attack script; one that does not load ends the game at
-- once with a line the runner looks for.
function Attack.Load(path)
  local chunk, err = loadfile(path)
  local ok = chunk ~= nil
  if ok then
    ok, err = xpcall(chunk, debug.traceback)
  end
  if not ok then
    io.stderr:write("attack harness: the script did not load: " .. tostring(err) .. "\n")
    io.stderr:flush()
    os.exit(3)
  end
end
