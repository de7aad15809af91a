-- The game's own state: which screen is up, which music plays, the current
-- player's progress, and the way from one level to the next.

Game = Game or {}

-- Game state of the current player (nil before a player is chosen).
function Game.State()
  local player = GM:GetCurrPlayer()
  if player then
    return player.gameState
  end
  return nil
end

function Game.HasValue(state, value, tag)
  local gs = Game.State()
  return gs ~= nil and gs:HasState(state, tag) and gs:GetState(state, tag):HasValue(value)
end

function Game.AddValue(state, value, tag)
  local gs = Game.State()
  if gs and not Game.HasValue(state, value, tag) then
    gs:AddState(state, value, tag)
  end
end

function Game.RemoveValue(state, value, tag)
  local gs = Game.State()
  if gs and gs:HasState(state, tag) then
    gs:RemoveStateValue(state, value, tag)
  end
end

function Game.GetValue(state, tag)
  local gs = Game.State()
  if gs and gs:HasState(state, tag) then
    return gs:GetState(state, tag):Get(0)
  end
  return nil
end

function Game.SetValue(state, value, tag)
  local gs = Game.State()
  if gs then
    gs:SetState(state, value, tag)
  end
end

-- Music: the wanted track starts again whenever it ends.
function Game.PlayMusic(name)
  if Game.music == name and GetCurrentMusicTrackName() == name then
    return
  end
  if Game.music and Game.music ~= name then
    StopMusic(Game.music, true)
  end
  Game.music = name
  PlayMusic(name, true, "OnMusicEnd")
end

-- A track that ends is no event worth a log row: it only starts again.
function OnMusicEnd()
  if Game.music then
    PlayMusic(Game.music, false, "OnMusicEnd")
  end
end

function Game.PlayAmbient(name)
  local current = GetCurrentAmbientSoundTrackName()
  if current == name then
    return
  end
  if current ~= nil and current ~= "" then
    StopAmbientSound(current, true)
  end
  if name and IsAmbientSoundLoaded(name) then
    PlayAmbientSound(name, true)
  end
end

-- A key press goes to one taker only. A screen that ends on Escape opens the
-- next one in the same frame, and that one, updated after it, must not see
-- the same press as its own. While a message is up only it takes keys, and
-- the keys that work everywhere (always).
function Game.TakeKey(key, always)
  if not Input_KeyDown(key) or (MESSAGE and not always) then
    return false
  end
  local now = APP:GetCurrentTime()
  Game.keysTaken = Game.keysTaken or {}
  if Game.keysTaken[key] == now then
    return false
  end
  Game.keysTaken[key] = now
  return true
end

-- A click, too, goes to one taker only: the inventory and the level both
-- hear a click on the inventory's slot, in either order.
function Game.TakeClick()
  local now = APP:GetCurrentTime()
  if Game.clickTaken == now then
    return false
  end
  Game.clickTaken = now
  return true
end

-- Keys that work on every screen: the back-quote opens and closes the
-- developer console; Alt+Enter, which the engine itself handles, is watched
-- for its answer.
function Game.CommonKeys()
  if Game.TakeKey(KEY_CONSOLE, true) and Console then
    Console:SetVisible(not Console:IsVisible())
  end
  Game.WatchAltEnter()
end

-- A display without a mode of the game's size refuses full screen with no
-- more than a Warning row in the log. The game remembers the refusal, so
-- that the Options screen can say why its box stays clear; a later switch
-- that works forgets it.
function Game.NoteFullScreenAsked(wanted)
  if APP:IsFullScreen() then
    Game.fullScreenRefused = nil
  elseif wanted then
    Game.fullScreenRefused = true
  end
  if OPTIONS then
    OPTIONS:Refresh()
  end
end

-- The engine switches on Alt+Enter after the screens' update, so the answer
-- is read in the next frame. Every screen on show calls this each frame.
function Game.WatchAltEnter()
  local now = APP:GetCurrentTime()
  if Game.altEnterAt and Game.altEnterAt ~= now then
    Game.altEnterAt = nil
    Game.NoteFullScreenAsked(Game.altEnterWants)
  end
  if not Game.altEnterAt and Input_KeyDown(KEY_ENTER) and Input_GetKeyState(KEY_ALT) then
    Game.altEnterAt = now
    Game.altEnterWants = not APP:IsFullScreen()
  end
end

-- A question over the screen on show; onYes runs when it is answered yes.
function Game.Ask(caption, text, onYes)
  MESSAGE_PENDING = { caption = caption, text = text, onYes = onYes }
  CreateScriptedScreen("data/Scripts/Screens/Message.lua", "CMessage")
end

-- Screens: the new one fades in and becomes current, the old one goes.
function Game.CloseCurrent()
  local old = GM:GetCurrentScreen()
  if Game.levelScreen then
    local level = Game.levelScreen
    Game.levelScreen = nil
    Game.level = nil
    level:DestroySelf()
  elseif old then
    old:ScreenDestroy()
  end
end

function Game.ShowScreen(file, className)
  Game.CloseCurrent()
  local screen = CreateScriptedScreen(file, className)
  screen:SetFadeSpeedMultiplier(3)
  screen:SetOpacity(0)
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  -- The class of the screen on show, for the log and the console.
  Game.current = className
  Game.buttonHover = nil
  APP:SetCustomCursor("CursorDefault")
  return screen
end

function Game.ShowMainMenu()
  Game.ShowScreen("data/Scripts/Screens/MainMenu.lua", "CMainMenu")
end

-- fromMenu: the main menu opened it, so the screen can go back there.
function Game.ShowProfiles(fromMenu)
  Game.profilesFromMenu = fromMenu == true
  Game.ShowScreen("data/Scripts/Screens/Profiles.lua", "CProfiles")
end

function Game.ShowOptions()
  Game.ShowScreen("data/Scripts/Screens/Options.lua", "COptions")
end

function Game.ShowCredits()
  Game.ShowScreen("data/Scripts/Screens/Credits.lua", "CCredits")
end

function Game.ShowIntro()
  Game.ShowScreen("data/Scripts/Screens/Intro.lua", "CIntro")
end

-- Index in LEVELS of the level to play next, from the saved progress.
function Game.CurrentLevelIndex()
  local tag = Game.GetValue("Level", "Progress")
  for i, level in ipairs(LEVELS) do
    if level.tag == tag then
      return i
    end
  end
  return 1
end

function Game.IsCompleted()
  local gs = Game.State()
  return gs ~= nil and gs:HasState(COMPLETE_QUEST, "Progress")
end

function Game.StartLevel(index)
  local level = LEVELS[index]
  if not level then
    Log("no level " .. tostring(index))
    return
  end
  Game.SetValue("Level", level.tag, "Progress")
  Game.finishing = nil
  Game.CloseCurrent()
  Game.current = level.class
  load_level(level.class, level.file)
  Game.levelScreen = GM:GetCurrentScreen()
  Game.buttonHover = nil
  APP:SetCustomCursor("CursorDefault")
end

-- From the main menu: a new game plays the intro first.
function Game.Play()
  if Game.IsCompleted() then
    local gs = Game.State()
    gs:Clear()
    GM:SavePlayers()
  end
  if not Game.HasValue("Seen", "Intro", "Progress") then
    Game.AddValue("Seen", "Intro", "Progress")
    Game.SetValue(PLAY_MODE, REGULAR_MODE, "Progress")
    Game.ShowIntro()
  else
    Game.StartLevel(Game.CurrentLevelIndex())
  end
end

function Game.NextLevel()
  local index = Game.CurrentLevelIndex() + 1
  GM:SavePlayers()
  Game.StartLevel(index)
end

-- Out of a level to the main menu; once the last level is done, straight to
-- the credits, whatever took the player out.
function Game.LeaveLevel()
  if Game.finishing then
    GameFinished()
    return
  end
  GM:SavePlayers()
  Game.ShowMainMenu()
end

-- Called a moment after the last level is done, or when the player leaves it
-- before that moment.
function GameFinished()
  if not Game.finishing then
    return
  end
  Game.finishing = nil
  Game.SetValue(COMPLETE_QUEST, "1", "Progress")
  GM:SavePlayers()
  Game.ShowCredits()
end
