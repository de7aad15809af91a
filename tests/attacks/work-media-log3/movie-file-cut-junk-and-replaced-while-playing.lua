-- Movies whose files are junk, cut short, or overwritten and removed while
-- they play; one ends the game from its own update.

CMovie = Class(ScreenBase)
local frames = 0
local movies = {}
local f = io.open("data/video/intro.ogv", "rb")
local real = f:read("*a")
f:close()
local function Write(path, c)
  if not c then os.remove(path) return end
  local out = io.open(path, "wb")
  out:write(c)
  out:close()
end

function CMovie:Update(dt)
  frames = frames + 1
  Write("data/video/live.ogv", ({ real:sub(1, 5000), "", false, string.rep("OggS", 10000), real })[frames % 5 + 1])
  for _, m in ipairs(movies) do
    pcall(m.GetTimePosition, m)
    pcall(m.SetSoftSizeXY, m, 0/0, 1/0)
    pcall(m.SetAlpha, m, -1)
  end
  if frames == 10 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local s = Attack.Screen("CMovie")
  local files = {
    cut = real:sub(1, 3000), half = real:sub(1, math.floor(#real / 2)), junk = string.rep("\255", 50000),
    empty = "", ogg = "OggS" .. string.rep("\0", 100), live = real,
  }
  for name, bytes in pairs(files) do
    local path = "data/video/" .. name .. ".ogv"
    Write(path, bytes)
    local m = CreateMovieEntity()
    m:AttachTo(s)
    pcall(m.SetRepeat, m, true)
    pcall(m.PlayMovie, m, path, "data/sound/click.ogg")
    table.insert(movies, m)
  end
  local m = CreateMovieEntity()
  m:AttachTo(s)
  pcall(m.PlayMovie, m, "data/video/none.ogv", "data/sound/none.ogg")
  pcall(m.PlayMovie, m, "data/video", "data/sound")
  s:ScreenShow()
  GM:SetCurrentScreen(s)
end)
