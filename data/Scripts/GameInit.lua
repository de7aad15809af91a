-- Run by the game manager at start-up, before the fonts, APP and the console
-- exist: it only loads the libraries and defines the functions the engine
-- calls later.

dofile("data/Scripts/Lib/Class.lua")
dofile("data/Scripts/Lib/Game.lua")
dofile("data/Scripts/Lib/ScreenBase.lua")
dofile("data/Scripts/Lib/LevelBase.lua")

-- Once, with every engine manager ready.
function InitResources()
  local sounds = { "click", "hover", "found", "wrong", "unlock", "hint", "collect" }
  for _, name in ipairs(sounds) do
    LoadSound(name, "data/sound/" .. name .. ".ogg")
  end
  for _, name in ipairs({ "menu", "level", "credits" }) do
    LoadMusic(name, "data/music/" .. name .. ".ogg")
  end
  LoadAmbientSound("night", "data/ambient/night.ogg")
  -- The players' list reads best a little smaller and in warm white.
  SetRegisteredFontSettings(PLAYER_LIST_FONT, PLAYER_LIST_SCALE, 0, 1.0, "0xFFF3E9D2")
  PreCacheDirectory("data/texture/ui")
  PreCacheTexture("data/texture/menu/background.png")
  Log("resources ready")
end

-- Once, when the window is up: the first screen.
function StartApplication()
  APP:SetCustomCursor("CursorDefault")
  if GM:GetProfilesCount() == 0 or GM:GetCurrPlayer() == nil then
    Game.ShowProfiles()
  else
    Game.ShowMainMenu()
  end
  GTimerDoString("Log('first frames done')", 0.1)
end

function DisplayMessage(caption, text)
  MESSAGE_PENDING = { caption = caption, text = text }
  local screen = CreateScriptedScreen("data/Scripts/Screens/Message.lua", "CMessage")
  GM:SetCurrentScreen(screen)
end

function AppFocusLost() end
function AppFocusGain() end

function FullScreenChange()
  Game.NoteFullScreenAsked(nil)
end

-- Buttons whose listener is a plain screen; the game's screens are scripted.
function ScreenButtonMouseEnter(name) end
function ScreenButtonMouseLeave(name) end

-- The play field's hint asks the level which objects may be shown.
function GetAdditionalHintObjects(names)
  if LEVEL then
    LEVEL:FillHints(names)
  end
end

function PlayHintComposition(object)
  if LEVEL then
    LEVEL:PlayHint(object)
  end
end

-- Developer console.
local COMMANDS = {
  help = function()
    return "help, players, found, solve, menu"
  end,
  players = function()
    local players = GM:GetPlayers()
    local names = {}
    for i = 0, players:size() - 1 do
      table.insert(names, players:get(i).name)
    end
    return table.concat(names, ", ")
  end,
  found = function()
    if not LEVEL then
      return "no level"
    end
    local left = {}
    for _, item in ipairs(LEVEL:Remaining()) do
      table.insert(left, item.name)
    end
    return "left: " .. table.concat(left, ", ")
  end,
  solve = function()
    if not LEVEL then
      return "no level"
    end
    for _, item in ipairs(LEVEL:Remaining()) do
      if play_field:HasObject(item.name) then
        LEVEL:OnObjectMouseDown(play_field:GetObject(item.name), 1)
      end
    end
    return "solved what is in the scene"
  end,
  menu = function()
    Game.ShowMainMenu()
    return "main menu"
  end,
}

function RegisterConsoleCommands()
  for name, _ in pairs(COMMANDS) do
    Console:RegisterCommand(name)
  end
end

function ProcessConsoleCommand(line)
  local command = COMMANDS[line]
  if command then
    return command()
  end
  return "unknown command: " .. line
end
