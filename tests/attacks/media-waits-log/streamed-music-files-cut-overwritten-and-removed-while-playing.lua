-- Music and ambient tracks stream from copies of the game's music; while
-- they play, one copy is cut to a few bytes, one overwritten with garbage in
-- place, one removed, one replaced by a folder and one grown with another
-- file after its end; the tracks keep being played, stopped, faded and
-- restarted.

local function Read(path)
  local f = assert(io.open(path, "rb"))
  local bytes = f:read("*a")
  f:close()
  return bytes
end

local function Write(path, bytes, mode)
  local out = assert(io.open(path, mode or "wb"))
  out:write(bytes)
  out:close()
end

local menu = Read("data/music/menu.ogg")
local names = { "cut", "junk", "gone", "folder", "grown" }

Attack.Start(function()
  for _, name in ipairs(names) do
    Write("data/music/live_" .. name .. ".ogg", menu)
    LoadMusic("live_" .. name, "data/music/live_" .. name .. ".ogg")
    LoadAmbientSound("amb_" .. name, "data/music/live_" .. name .. ".ogg")
    PlayAmbientSound("amb_" .. name, false)
  end
  PlayMusic("live_cut", false)
  Attack.After(3, function()
    Write("data/music/live_cut.ogg", menu:sub(1, 300))
    local f = assert(io.open("data/music/live_junk.ogg", "r+b"))
    f:seek("set", 4000)
    f:write(string.rep("\0\255", 10000))
    f:close()
    os.remove("data/music/live_gone.ogg")
    os.remove("data/music/live_folder.ogg")
    os.execute("mkdir -p data/music/live_folder.ogg")
    Write("data/music/live_grown.ogg", Read("data/sound/click.ogg") .. string.rep("x", 100000), "ab")
  end)
  for i, name in ipairs(names) do
    Attack.After(3 + i, function()
      PlayMusic("live_" .. name, false)
      PlayAmbientSound("amb_" .. name, true)
      local e = CreateMusicEntity("live_" .. name)
      StopMusic("live_" .. name, false)
      PlayMusic("live_" .. name, true, "OnMusicEnd")
    end)
  end
  -- Long enough for every stream to read far past what was cut.
  Attack.After(30, Attack.End)
end)
