-- Levels and scripted screens whose class names name engine functions and
-- constructors (load_level, CreateScriptedScreen, CLevelScreen, CPlayField,
-- CreateScreen, dofile...), and whose script files are folders, missing,
-- empty names, a precompiled chunk, or a file that loads a level itself.

local classNames = { "load_level", "CreateScriptedScreen", "CLevelScreen", "CPlayField", "CreateScreen", "dofile",
                     "tostring", "error", "GM", "APP", "play_field", "", "Attack", "CScriptedGameScreen",
                     "collectgarbage", "coroutine", "_G", "LevelBase", "ScreenBase" }
local files = { "data", "data/Scripts", "", "data/none.lua", "data/Scripts/Attack/Binary.lua",
                "data/Scripts/Attack/Loads.lua", "data/Scripts/Attack/Empty.lua" }

Attack.Start(function()
  local binary = io.open("data/Scripts/Attack/Binary.lua", "wb")
  binary:write(string.dump(function() return 1 end))
  binary:close()
  local loads = io.open("data/Scripts/Attack/Loads.lua", "w")
  loads:write([[
LOADS_DEPTH = (LOADS_DEPTH or 0) + 1
if LOADS_DEPTH < 3 then
  load_level("CLevelHall", "data/Scripts/Attack/Loads.lua")
  CreateScriptedScreen("data/Scripts/Attack/Loads.lua", "CPanel")
end
LOADS_DEPTH = LOADS_DEPTH - 1
]])
  loads:close()
  Attack.After(8, Attack.End)
  local made = 0
  for i, className in ipairs(classNames) do
    local file = files[i % #files + 1]
    if pcall(load_level, className, file) then
      made = made + 1
    end
    local ok, screen = pcall(CreateScriptedScreen, file, className)
    if ok and screen then
      made = made + 1
      pcall(GM.SetCurrentScreen, GM, screen)
      pcall(screen.ButtonPress, screen, className)
      pcall(screen.GetAssociatedLuaObject, screen)
    end
  end
  for _, file in ipairs(files) do
    pcall(CreateScriptedScreen, file, "CInventory")
  end
  Log("made: " .. made)
  Attack.After(3, function()
    local screen = GM:GetCurrentScreen()
    if screen then
      pcall(screen.Destroy, screen)
    end
  end)
end)
