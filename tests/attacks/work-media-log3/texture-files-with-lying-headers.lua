-- Textures whose files claim huge or zero sizes in their headers, are cut
-- short or are junk, loaded as animations and precached.

local function U32BE(n)
  return string.char(math.floor(n / 16777216) % 256, math.floor(n / 65536) % 256, math.floor(n / 256) % 256, n % 256)
end

local function Png(w, h)
  local ihdr = "IHDR" .. U32BE(w) .. U32BE(h) .. "\8\6\0\0\0"
  return "\137PNG\r\n\26\n" .. U32BE(13) .. ihdr .. "\0\0\0\0" .. U32BE(10) .. "IDAT" .. string.rep("\0", 14) ..
      "\0\0\0\0IEND\174\66\96\130"
end

CTex = Class(ScreenBase)
local frames = 0
function CTex:Update(dt)
  frames = frames + 1
  if frames == 4 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local s = Attack.Screen("CTex")
  local f = io.open("data/texture/ui/dialog.png", "rb")
  local real = f:read("*a")
  f:close()
  local files = {
    huge = Png(100000, 100000), wide = Png(2147483647, 1), zero = Png(0, 0), max = Png(4294967295, 4294967295),
    cut = real:sub(1, 40), half = real:sub(1, math.floor(#real / 2)), junk = string.rep("\255\216\255", 1000),
    empty = "",
    jpg = "\255\216\255\192\0\17\8\255\255\255\255\3\1\34\0\2\17\1\3\17\1\255\217",
    dds = "DDS " .. U32BE(124) .. string.rep("\255", 120),
  }
  for name, bytes in pairs(files) do
    for _, ext in ipairs({ ".png", ".jpg", ".dds" }) do
      local path = "data/texture/ui/evil_" .. name .. ext
      local out = io.open(path, "wb")
      out:write(bytes)
      out:close()
      pcall(PreCacheTexture, path)
      local ok, e = pcall(s.CreateAnimation, s, path)
      pcall(CreateAnimation, path)
      pcall(CreateAnimationByTextureName, path)
    end
  end
  pcall(PreCacheDirectory, "data/texture/ui")
  s:ScreenShow()
  GM:SetCurrentScreen(s)
end)
