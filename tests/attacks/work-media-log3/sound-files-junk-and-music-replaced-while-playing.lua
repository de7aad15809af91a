-- Sounds and music whose files are junk, cut or removed, played and
-- replaced while playing, with a music end call that ends the game.

local f = io.open("data/music/menu.ogg", "rb")
local real = f:read("*a")
f:close()
local function Write(path, c)
  if not c then os.remove(path) return end
  local out = io.open(path, "wb")
  out:write(c)
  out:close()
end

function MusicOver()
  Log("music over")
end

Attack.Start(function()
  local files = {
    junk = string.rep("\255", 4000), cut = real:sub(1, 3000), empty = "", head = real:sub(1, 58),
    riff = "RIFF\255\255\255\127WAVEfmt \16\0\0\0\1\0\255\255\255\255\255\127\0\0\0\0\16\0data\255\255\255\127",
  }
  for name, bytes in pairs(files) do
    local p = "data/sound/evil_" .. name .. ".ogg"
    Write(p, bytes)
    pcall(LoadSound, p)
    pcall(PlaySound, p)
    local ok, e = pcall(CreateSoundEntity, p)
    if ok and e then
      pcall(e.SetCyclic, e, true)
      pcall(e.PlaySound, e)
      pcall(e.SetPosition, e, 1/0)
      pcall(e.SetVolume, e, 0/0)
      pcall(e.SetFadingRate, e, -1/0)
    end
    pcall(LoadMusic, p)
    pcall(LoadAmbientSound, p)
    pcall(PlayAmbientSound, p)
  end
  Write("data/music/live.ogg", real)
  pcall(PlayMusic, "data/music/live.ogg", "MusicOver()")
  for i = 1, 8 do
    Attack.After(i, function()
      Write("data/music/live.ogg", ({ real:sub(1, 4000), false, "", string.rep("OggS", 1000) })[i % 4 + 1])
      pcall(PlayMusic, "data/music/live.ogg")
      pcall(PlaySound, "data/sound/evil_cut.ogg")
      pcall(StopMusic)
    end)
  end
  Attack.After(10, Attack.End)
end)
