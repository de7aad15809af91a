-- The game is ended from inside a level's constructor; the constructor then
-- goes on making objects and another level, and the level's OnDefaultDestroy,
-- run as the game ends, loads a new level and saves the players.

CEnding = Class()
function CEnding:init()
  APP:PerformExit()
  local field = play_field
  for i = 1, 20 do
    pcall(field.CreateObject, field, "o" .. i, CreateAnimation("data/texture/ui/dialog.png", 0, 0, 8, 8, 1, 0),
      i, i, i, 0, 1, 1)
  end
  pcall(load_level, "CAfterEnd", Attack.EMPTY_FILE)
  GM:SavePlayers()
end
function CEnding:OnDefaultLoaded()
  APP:PerformExit()
end
function CEnding:OnDefaultDestroy()
  pcall(load_level, "CAfterEnd", Attack.EMPTY_FILE)
  pcall(CreateScriptedScreen, Attack.EMPTY_FILE, "CAfterEnd")
  GM:SavePlayers()
  APP:PerformExit()
end

CAfterEnd = Class()
function CAfterEnd:init() end
function CAfterEnd:OnDefaultLoaded() end
function CAfterEnd:OnDefaultDestroy()
  pcall(load_level, "CEnding", Attack.EMPTY_FILE)
  GM:SavePlayers()
end
function CAfterEnd:OnDefaultBeforeDestroy()
  pcall(load_level, "CAfterEnd", Attack.EMPTY_FILE)
end

Attack.Start(function()
  Attack.After(1, function()
    load_level("CEnding", Attack.EMPTY_FILE)
  end)
end)
