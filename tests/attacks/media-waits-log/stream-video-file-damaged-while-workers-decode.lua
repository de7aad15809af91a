-- Videos stream from copies of the intro film while the decoding threads
-- read them; the copies are cut, overwritten with garbage in place and
-- removed, and the videos are sought, restarted, set to their last frame,
-- looped, given other thread counts and destroyed while they play.

local function Read(path)
  local f = assert(io.open(path, "rb"))
  local bytes = f:read("*a")
  f:close()
  return bytes
end

local function Write(path, bytes)
  local out = assert(io.open(path, "wb"))
  out:write(bytes)
  out:close()
end

local film = Read("data/video/intro.ogv")
local names = { "cut", "junk", "gone", "short" }
CVideos = Class(ScreenBase)

function CVideos:Build()
  self.videos = {}
  for i, name in ipairs(names) do
    local path = "data/video/stream_" .. name .. ".ogv"
    Write(path, film)
    local v = CreateStreamVideoEntity(path, "", i % 2 == 0)
    v:AttachTo(self.screen)
    v:SetXY(200 * i, 300)
    v:SetLoop(true)
    v:SetSoftEdges(true)
    v:SetPlaybackSpeed(8)
    v:PlayVideo()
    self.videos[name] = v
  end
  VIDEOS = self.videos
end

function CVideos:Update(dt)
  for name, v in pairs(self.videos) do
    pcall(v.Update, v, 0.25)
    pcall(v.Seek, v, math.random() * 20)
  end
end

Attack.Start(function()
  local screen = Attack.Screen("CVideos")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  Attack.After(2, function()
    Write("data/video/stream_cut.ogv", film:sub(1, 6000))
    local f = assert(io.open("data/video/stream_junk.ogv", "r+b"))
    f:seek("set", 2000)
    f:write(string.rep("OggS\0\0\255", 5000))
    f:close()
    os.remove("data/video/stream_gone.ogv")
    local g = assert(io.open("data/video/stream_short.ogv", "r+b"))
    g:seek("set", 0)
    g:write(string.rep("\0", 8000))
    g:close()
  end)
  Attack.After(4, function()
    local any = CreateStreamVideoEntity("data/video/stream_cut.ogv", "", false)
    any:SetNumWorkerThreads(16)
    any:SetOnLastFrame()
    any:RestartVideo()
    any:SetNumWorkerThreads(0)
    any:StopVideo()
    any:SetNumWorkerThreads(3)
    any:SetOnFirstFrame()
    any:DestroyVideo()
    any:PlayVideo()
    any:SetOnLastFrame()
  end)
  Attack.After(6, function()
    VIDEOS.junk:DestroyVideo()
    VIDEOS.short:SetOnLastFrame()
    VIDEOS.short:SetNumWorkerThreads(1)
    VIDEOS.cut:StopVideo()
    VIDEOS.cut:PlayVideo()
  end)
  Attack.After(20, Attack.End)
end)
