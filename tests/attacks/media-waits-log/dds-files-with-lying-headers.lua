-- DDS pictures written at run time whose headers lie: sizes of 0 and of
-- 2^31, a compressed format with a 1 x 1 picture and no data, 255 mipmap
-- levels over 8 bytes, a pitch larger than the file, a cube map and a
-- volume of huge depth, masks of zero bits; each is loaded and drawn.

local function LE(n, count)
  local t = {}
  for i = 0, count - 1 do
    t[#t + 1] = string.char(math.floor(n / 256 ^ i) % 256)
  end
  return table.concat(t)
end

-- flags, height, width, pitch, depth, mips; pixel format: flags, fourcc,
-- bits, r, g, b, a masks; caps, caps2.
local function Dds(o)
  local pf = LE(32, 4) .. LE(o.pfFlags or 0x41, 4) .. (o.fourcc or "\0\0\0\0") .. LE(o.bits or 32, 4)
    .. LE(o.r or 0xFF0000, 4) .. LE(o.g or 0xFF00, 4) .. LE(o.b or 0xFF, 4) .. LE(o.a or 0xFF000000, 4)
  local header = "DDS " .. LE(124, 4) .. LE(o.flags or 0x100F, 4) .. LE(o.h, 4) .. LE(o.w, 4)
    .. LE(o.pitch or 0, 4) .. LE(o.depth or 0, 4) .. LE(o.mips or 0, 4) .. string.rep("\0", 44) .. pf
    .. LE(o.caps or 0x1000, 4) .. LE(o.caps2 or 0, 4) .. string.rep("\0", 12)
  return header .. (o.data or "")
end

local files = {
  zero = Dds({ w = 0, h = 0, data = string.rep("\1", 16) }),
  huge = Dds({ w = 2147483648, h = 2147483648, data = string.rep("\1", 16) }),
  max = Dds({ w = 4294967295, h = 1, data = string.rep("\1", 16) }),
  dxt1 = Dds({ w = 1, h = 1, pfFlags = 4, fourcc = "DXT1" }),
  dxt5 = Dds({ w = 16385, h = 3, pfFlags = 4, fourcc = "DXT5", data = string.rep("\7", 8) }),
  dxt3odd = Dds({ w = 5, h = 7, pfFlags = 4, fourcc = "DXT3", mips = 255, data = string.rep("\7", 8) }),
  mips = Dds({ w = 4, h = 4, mips = 255, data = string.rep("\7", 8) }),
  pitch = Dds({ w = 4, h = 4, pitch = 4294967295, flags = 0x100F, data = string.rep("\7", 64) }),
  cube = Dds({ w = 8, h = 8, caps2 = 0xFE00, data = string.rep("\7", 256) }),
  volume = Dds({ w = 8, h = 8, depth = 4294967295, caps2 = 0x200000, flags = 0x80100F, data = string.rep("\7", 256) }),
  nomask = Dds({ w = 4, h = 4, r = 0, g = 0, b = 0, a = 0, data = string.rep("\7", 64) }),
  bits = Dds({ w = 4, h = 4, bits = 4294967295, data = string.rep("\7", 64) }),
  bits0 = Dds({ w = 4, h = 4, bits = 0, data = string.rep("\7", 64) }),
  bits8 = Dds({ w = 4, h = 4, bits = 8, r = 0xFFFFFFFF, g = 0x80000001, b = 1, a = 0, data = string.rep("\7", 16) }),
  dx10 = Dds({ w = 4, h = 4, pfFlags = 4, fourcc = "DX10", data = LE(98, 4) .. LE(3, 4) .. LE(0, 4) .. LE(4294967295, 4) .. LE(0, 4) }),
  short = ("DDS " .. LE(124, 4)),
}

CPlain = Class(ScreenBase)

Attack.Start(function()
  os.execute("mkdir -p data/texture/dds")
  local screen = Attack.Screen("CPlain")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  KEPT = {}
  for name, bytes in pairs(files) do
    local path = "data/texture/dds/" .. name .. ".dds"
    local out = assert(io.open(path, "wb"))
    out:write(bytes)
    out:close()
    pcall(PreCacheTexture, path)
    local ok, a = pcall(CreateAnimation, path, 0, 0, 4, 4, 2, 5)
    if ok and a then
      table.insert(KEPT, a)
    end
    -- A .png name that is missing finds the .dds beside it.
    local ok2, e = pcall(function() return screen:CreateAnimation("data/texture/dds/" .. name .. ".png") end)
    if ok2 and e then
      pcall(e.SetXY, e, 200, 200)
    end
  end
  Attack.After(3, Attack.End)
end)
