-- Video entities whose files are cut or removed while they play, with
-- seeks, playback speeds and precached frame counts out of every range.

CVideo = Class(ScreenBase)
local frames = 0
local videos = {}
local f = io.open("data/video/intro.ogv", "rb")
local real = f:read("*a")
f:close()
local function Write(path, c)
  if not c then os.remove(path) return end
  local out = io.open(path, "wb")
  out:write(c)
  out:close()
end
local v = { 0/0, 1/0, -1/0, -1, 0, 1e30, 2^31 - 1, -2^31, 1e-30 }

function CVideo:Update(dt)
  frames = frames + 1
  Write("data/video/v1.ogv", ({ real:sub(1, 2000), false, "", real })[frames % 4 + 1])
  for i, vid in ipairs(videos) do
    local a = v[(frames + i) % #v + 1]
    pcall(vid.Seek, vid, a)
    pcall(vid.SetPlaybackSpeed, vid, v[(frames * 2 + i) % #v + 1])
    pcall(vid.SetNumPrecachedFrames, vid, a)
    pcall(vid.SetNumWorkerThreads, vid, a)
    pcall(vid.UpdateToNextFrame, vid)
    pcall(vid.GetDuration, vid)
    pcall(vid.SetSoftSizeXY, vid, a, a)
    if frames % 3 == 0 then pcall(vid.RestartVideo, vid) end
    if frames == 6 and i == 1 then pcall(vid.DestroyVideo, vid) end
  end
  if frames == 12 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local s = Attack.Screen("CVideo")
  Write("data/video/v1.ogv", real)
  Write("data/video/v2.ogv", real:sub(1, 20000))
  local paths = { "data/video/v1.ogv", "data/video/v2.ogv", "data/video/intro.ogv", "data/video/missing.ogv" }
  for i, p in ipairs(paths) do
    for _, make in ipairs({ CreateVideoEntity, CreateStreamVideoEntity }) do
      local ok, vid = pcall(make, p, i % 2 == 0 and "data/sound/click.ogg" or "", i > 2)
      if ok and vid then
        pcall(vid.AttachTo, vid, s)
        pcall(vid.SetLoop, vid, true)
        pcall(vid.PlayVideo, vid)
        table.insert(videos, vid)
      end
    end
  end
  s:ScreenShow()
  GM:SetCurrentScreen(s)
end)
