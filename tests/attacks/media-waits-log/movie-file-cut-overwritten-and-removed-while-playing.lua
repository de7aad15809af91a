-- Films play from copies of the intro film while the copies change under
-- them: one is cut to its first pages, one overwritten with garbage in
-- place, one removed, one grown by a second copy of itself after its end
-- (a second set of headers); all repeat, so each is read again from its
-- start as it now is.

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

local film = Read("data/video/intro.ogv")
local names = { "cut", "junk", "gone", "grown", "headers" }
CFilms = Class(ScreenBase)

function CFilms:Build()
  self.movies = {}
  for i, name in ipairs(names) do
    Write("data/video/live_" .. name .. ".ogv", film)
    local m = CreateMovieEntity()
    m:AttachTo(self.screen)
    m:SetXY(100 * i, 200)
    m:SetRepeat(true)
    m:SetSoftEdges(true)
    m:SetAlpha(true, 1)
    m:PlayMovie("data/video/live_" .. name .. ".ogv", "data/sound/click.ogg")
    self.movies[name] = m
  end
end

function CFilms:Update(dt)
  for _, m in pairs(self.movies) do
    m:Update(0.5)
  end
end

Attack.Start(function()
  local screen = Attack.Screen("CFilms")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  Attack.After(3, function()
    Write("data/video/live_cut.ogv", film:sub(1, 5000))
    local f = assert(io.open("data/video/live_junk.ogv", "r+b"))
    f:seek("set", 3000)
    f:write(string.rep("OggS\0\2", 3000))
    f:close()
    os.remove("data/video/live_gone.ogv")
    Write("data/video/live_grown.ogv", film, "ab")
    Write("data/video/live_headers.ogv", film:sub(1, 4000) .. string.rep("\0", 100))
  end)
  Attack.After(40, Attack.End)
end)
