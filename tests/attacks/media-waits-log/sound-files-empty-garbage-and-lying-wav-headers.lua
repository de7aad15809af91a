-- Sounds, music and ambient tracks loaded from files written at run time:
-- empty, garbage, an Ogg cut short, a folder, and WAV headers that claim 0
-- or 65535 channels, a rate of 0, 1 or 2^32-1 samples a second, 0 bits, and
-- 4 GB of data over a few bytes; each is played, looped and stopped.

local function LE(n, count)
  local t = {}
  for i = 0, count - 1 do
    t[#t + 1] = string.char(math.floor(n / 256 ^ i) % 256)
  end
  return table.concat(t)
end

local function Wav(channels, rate, bits, dataSize, format)
  local fmt = LE(format or 1, 2) .. LE(channels, 2) .. LE(rate, 4) .. LE(rate * channels * math.max(1, bits / 8) % 4294967296, 4)
    .. LE(channels * math.max(1, bits / 8) % 65536, 2) .. LE(bits, 2)
  return "RIFF" .. LE(4294967295, 4) .. "WAVE" .. "fmt " .. LE(16, 4) .. fmt .. "data" .. LE(dataSize, 4)
    .. string.rep("\1\2\3\4", 256)
end

local function Write(path, bytes)
  local out = assert(io.open(path, "wb"))
  out:write(bytes)
  out:close()
end

local f = assert(io.open("data/sound/click.ogg", "rb"))
local ogg = f:read("*a")
f:close()

local files = {
  empty = "",
  junk = string.rep("garbage ", 100),
  cut = ogg:sub(1, 200),
  half = ogg:sub(1, math.floor(#ogg / 2)),
  oggjunk = ogg:sub(1, 100) .. string.rep("\255", #ogg - 100),
  ch0 = Wav(0, 44100, 16, 1024),
  ch65535 = Wav(65535, 44100, 16, 1024),
  ch1024 = Wav(1024, 44100, 16, 1024),
  rate0 = Wav(2, 0, 16, 1024),
  rate1 = Wav(1, 1, 16, 1024),
  ratemax = Wav(1, 4294967295, 16, 1024),
  bits0 = Wav(2, 44100, 0, 1024),
  bits64 = Wav(2, 44100, 64, 1024, 3),
  bigdata = Wav(2, 44100, 16, 4294967295),
  float = Wav(1, 44100, 32, 1024, 3),
  adpcm = Wav(1, 8000, 4, 1024, 17),
}

Attack.Start(function()
  os.execute("mkdir -p data/sound/folder.ogg")
  local names = { "folder" }
  for name, bytes in pairs(files) do
    Write("data/sound/bad_" .. name .. ".wav", bytes)
    table.insert(names, name)
  end
  for _, name in ipairs(names) do
    local path = name == "folder" and "data/sound/folder.ogg" or "data/sound/bad_" .. name .. ".wav"
    pcall(LoadSound, "s_" .. name, path)
    pcall(LoadMusic, "m_" .. name, path)
    pcall(LoadAmbientSound, "a_" .. name, path)
    pcall(PlaySound, "s_" .. name)
    pcall(PlayMusic, "m_" .. name, false)
    pcall(PlayAmbientSound, "a_" .. name, true)
    local ok, e = pcall(CreateSoundEntity, "s_" .. name)
    if ok and e then
      pcall(e.PlaySound, e, true)
    end
  end
  local i = 0
  for _, name in ipairs(names) do
    i = i + 1
    Attack.After(i, function()
      pcall(PlayMusic, "m_" .. name, true, "OnMusicEnd")
      pcall(StopAmbientSound, "a_" .. name, false)
      pcall(PlaySound, "s_" .. name)
    end)
  end
  Attack.After(i + 5, Attack.End)
end)
