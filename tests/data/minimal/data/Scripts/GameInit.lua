-- A minimal game: one screen with a sky, a moon and the game's cursor.
-- Every function the engine calls by name is defined, so that none of them
-- is reported missing.

function RegisterConsoleCommands()
end

function ProcessConsoleCommand(line)
  return nil
end

function InitResources()
  PreCacheDirectory("data/texture/minimal")
end

-- A picture centred on (x, y).
local function Picture(file, x, y, z)
  local sprite = CreateSpriteEntity()
  sprite:SetSprite(file)
  sprite:SetXY(x, y)
  sprite:SetZ(z)
  return sprite
end

function StartApplication()
  Picture("data/texture/minimal/background.png", SCR_W / 2, SCR_H / 2, 0)
  Picture("data/texture/minimal/moon.png", 780, 180, 1)
  Log("The minimal game shows its screen.")
end

function DisplayMessage(caption, text)
  Log(caption .. ": " .. text)
end

function AppFocusLost()
end

function AppFocusGain()
end

function FullScreenChange()
end

function ScreenButtonMouseEnter(name)
end

function ScreenButtonMouseLeave(name)
end

function GetAdditionalHintObjects(list)
end

function PlayHintComposition(object)
end
