-- attack: time-limit 60
-- attack: app.ini ScriptTimeLimit=0
-- The intro film with its first page rewritten (checksum made good again) so
-- that its header claims an 8192 x 8192 picture: a 4 KB file makes the movie
-- entity build a decoder, a pixel buffer and a texture of that size and
-- convert every pixel each frame. The film plays for 40 frames.

local function Xor(a, b)
  local r, p = 0, 1
  while a > 0 or b > 0 do
    local x, y = a % 2, b % 2
    if x ~= y then r = r + p end
    a, b, p = (a - x) / 2, (b - y) / 2, p * 2
  end
  return r
end

-- The Ogg page checksum.
local function Crc(s)
  local crc = 0
  for i = 1, #s do
    crc = Xor(crc, s:byte(i) * 16777216)
    for _ = 1, 8 do
      if crc >= 2147483648 then
        crc = Xor((crc * 2) % 4294967296, 0x04C11DB7)
      else
        crc = crc * 2
      end
    end
  end
  return crc
end

local function Bytes(n, count)
  local t = {}
  for i = count - 1, 0, -1 do
    t[#t + 1] = string.char(math.floor(n / 256 ^ i) % 256)
  end
  return table.concat(t)
end

local function LittleEndian(n)
  return Bytes(n, 4):reverse()
end

-- Film of data/video/intro.ogv with a picture of w x h pixels.
function HugeFilm(path, w, h)
  local f = assert(io.open("data/video/intro.ogv", "rb"))
  local film = f:read("*a")
  f:close()
  local page = film:sub(1, 70)
  -- The identification header starts at byte 29 (1-based); sizes at 39.
  page = page:sub(1, 38) .. Bytes(w / 16, 2) .. Bytes(h / 16, 2) .. Bytes(w, 3) .. Bytes(h, 3) .. page:sub(49)
  page = page:sub(1, 22) .. "\0\0\0\0" .. page:sub(27)
  page = page:sub(1, 22) .. LittleEndian(Crc(page)) .. page:sub(27)
  local out = assert(io.open(path, "wb"))
  out:write(page .. film:sub(71))
  out:close()
end

CHuge = Class(ScreenBase)

function CHuge:Build()
  HugeFilm("data/video/huge.ogv", 8192, 8192)
  self.movie = CreateMovieEntity()
  self.movie:AttachTo(self.screen)
  self.movie:SetXY(512, 384)
  self.movie:SetSoftEdges(true)
  self.movie:SetRepeat(true)
  local started = os.time()
  local result = self.movie:PlayMovie("data/video/huge.ogv", "")
  Log("huge film started: " .. tostring(result) .. " after " .. os.difftime(os.time(), started) .. " s")
end

Attack.Start(function()
  local screen = Attack.Screen("CHuge")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  Attack.After(40, Attack.End)
end)
