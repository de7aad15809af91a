-- Pictures written at run time whose headers lie: sizes of zero, of
-- 65535 and of 2^31 in PNG, BMP, TGA, GIF, PSD and JPEG headers over a few
-- bytes, a PNG cut in its data, a bitmap of 1 x 1 claiming 32768 colours;
-- each is loaded by name, pre-cached, made an animation and drawn.

local function LE(n, count)
  local t = {}
  for i = 0, count - 1 do
    t[#t + 1] = string.char(math.floor(n / 256 ^ i) % 256)
  end
  return table.concat(t)
end

local function BE(n, count)
  return LE(n, count):reverse()
end

local function Write(path, bytes)
  local out = assert(io.open(path, "wb"))
  out:write(bytes)
  out:close()
end

local function Read(path)
  local f = assert(io.open(path, "rb"))
  local bytes = f:read("*a")
  f:close()
  return bytes
end

local function Png(w, h, rest)
  return "\137PNG\r\n\26\n" .. BE(13, 4) .. "IHDR" .. BE(w, 4) .. BE(h, 4) .. "\8\6\0\0\0" .. "\0\0\0\0" .. rest
end

local function Bmp(w, h, bpp, colours)
  local header = "BM" .. LE(0, 4) .. LE(0, 4) .. LE(54, 4) .. LE(40, 4) .. LE(w, 4) .. LE(h, 4) .. LE(1, 2) .. LE(bpp, 2)
    .. LE(0, 4) .. LE(0, 4) .. LE(0, 4) .. LE(0, 4) .. LE(colours, 4) .. LE(0, 4)
  return header .. string.rep("\255", 64)
end

local function Tga(w, h)
  return "\0\0\10" .. string.rep("\0", 9) .. LE(w, 2) .. LE(h, 2) .. "\32\8" .. string.rep("\255", 4000)
end

local real = Read("data/texture/ui/check_on.png")

local files = {
  ["zero.png"] = Png(0, 0, ""),
  ["wide.png"] = Png(16384, 1, "IDAT"),
  ["huge.png"] = Png(65535, 65535, string.rep("\0", 40)),
  ["neg.png"] = Png(2147483648, 2147483648, ""),
  ["cut.png"] = real:sub(1, math.floor(#real / 2)),
  ["crc.png"] = real:sub(1, 30) .. "\255\255" .. real:sub(33),
  ["zero.bmp"] = Bmp(0, 0, 24, 0),
  ["big.bmp"] = Bmp(30000, 30000, 1, 0),
  ["neg.bmp"] = Bmp(16, 4294967280, 24, 0),
  ["pal.bmp"] = Bmp(1, 1, 8, 4294967295),
  ["odd.bmp"] = Bmp(4, 4, 7, 0),
  ["big.tga"] = Tga(65535, 65535),
  ["zero.tga"] = Tga(0, 0),
  ["big.gif"] = "GIF89a" .. LE(65535, 2) .. LE(65535, 2) .. "\247\0\0" .. string.rep("\0", 100),
  ["big.psd"] = "8BPS" .. BE(1, 2) .. string.rep("\0", 6) .. BE(4, 2) .. BE(30000, 4) .. BE(30000, 4) .. BE(8, 2) .. BE(3, 2) .. string.rep("\0", 64),
  ["big.jpg"] = "\255\216\255\192" .. BE(17, 2) .. "\8" .. BE(65535, 2) .. BE(65535, 2) .. "\3\1\17\0\2\17\1\3\17\1" .. "\255\217",
  ["zero.jpg"] = "\255\216\255\192" .. BE(17, 2) .. "\8" .. BE(0, 2) .. BE(0, 2) .. "\3\1\17\0\2\17\1\3\17\1",
  ["empty.png"] = "",
  ["text.png"] = "this is no picture",
  ["hdr.png"] = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 100000 +X 100000\n" .. string.rep("\2\2", 100),
  ["pnm.png"] = "P6\n100000 100000\n255\n" .. string.rep("\255", 100),
}

CPlain = Class(ScreenBase)

Attack.Start(function()
  os.execute("mkdir -p data/texture/lies")
  local screen = Attack.Screen("CPlain")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  KEPT = {}
  local loaded = 0
  for name, bytes in pairs(files) do
    local path = "data/texture/lies/" .. name
    Write(path, bytes)
    if pcall(PreCacheTexture, path) then
      loaded = loaded + 1
    end
    local ok, a = pcall(CreateAnimation, path, 0, 0, 16, 16, 3, 10)
    if ok and a then
      pcall(a.Play, a)
      pcall(a.SetFrame, a, 2)
      table.insert(KEPT, a)
    end
    local ok2, e = pcall(function() return screen:CreateAnimation(path) end)
    if ok2 and e then
      pcall(e.SetXY, e, 100, 100)
    end
  end
  pcall(PreCacheDirectory, "data/texture/lies")
  Attack.After(3, function()
    Log("lying pictures tried: " .. loaded)
    Attack.End()
  end)
end)
