-- Font descriptions written at run time: glyph rectangles far outside the
-- sheet or of negative and huge sizes, codes of many hex digits, a Bitmap
-- line longer than a line may be, a sheet that is the description itself,
-- a missing or garbage sheet, NUL bytes, an empty file and a folder; each
-- draws every byte value, in long and multi-line texts, and is measured.

local function Write(path, bytes)
  local out = assert(io.open(path, "wb"))
  out:write(bytes)
  out:close()
end

local chars = {}
for i = 1, 255 do
  chars[#chars + 1] = string.char(i)
end
local ALL = table.concat(chars)

local fonts = {
  ["wild.fnt"] = "[HGEFONT]\nBitmap=main.png\n"
    .. "Char=41,2147483647,2147483647,64,64,0,0\n"
    .. "Char=42,-100000,-100000,-50,-50,-2147483648,2147483647\n"
    .. "Char=43,0,0,2147483647,2147483647,1,1\n"
    .. "Char=FFFFFFFFFFFFFFFFFFFFFFFF41,0,0,10,10,1,1\n"
    .. "Char=000000000000000000000000000044,0,0,10,10,1,1\n"
    .. "Char=3F,0,0,0,0,-2147483648,-2147483648\n"
    .. "Char=\"\"\",0,0,10,10,1,1\n"
    .. "Char=\"\0\",0,0,10,10,1,1\n"
    .. "Char=20,0,0,10,10,99999999999999999999,1\n",
  ["long.fnt"] = "[HGEFONT]\nBitmap=" .. string.rep("a", 5000) .. ".png\n" .. "Char=41,0,0,10,10,1,1\n",
  ["self.fnt"] = "[HGEFONT]\nBitmap=self.fnt\nChar=41,0,0,10,10,1,1\n",
  ["missing.fnt"] = "[HGEFONT]\nBitmap=nothing_here.png\nChar=41,0,0,10,10,1,1\n",
  ["junk.fnt"] = "[HGEFONT]\nBitmap=junk.png\nChar=41,0,0,10,10,1,1\n",
  ["twice.fnt"] = "[HGEFONT]\nBitmap=main.png\nBitmap=../../data/Font/main.png\nChar=41,0,0,10,10,1,1\n" .. string.rep("Char=41,0,0,10,10,1,1\n", 5000),
  ["nul.fnt"] = "[HGEFONT]\0\nBitmap=main.png\nChar=41,0,0,10,10,1,1\n",
  ["nobreak.fnt"] = "[HGEFONT]\rBitmap=main.png\rChar=41,0,0,10,10,1,1",
  ["header.fnt"] = "[HGEFONT]",
  ["empty.fnt"] = "",
  ["lines.fnt"] = "[HGEFONT]\nBitmap=main.png\n" .. string.rep("Char=" .. string.rep(" ", 300) .. "41,0,0,10,10,1,1\n", 10) .. "Char=42" .. string.rep(",1", 200) .. "\n",
}

CPlain = Class(ScreenBase)

Attack.Start(function()
  Write("data/Font/junk.png", "\137PNG\r\n\26\ngarbage")
  os.execute("mkdir -p data/Font/folder.fnt")
  local screen = Attack.Screen("CPlain")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local texts = { ALL, string.rep(ALL, 40), string.rep("A\n", 500), "\n\n\n", "", string.rep("B", 100000) }
  KEPT = {}
  local names = { "folder.fnt" }
  for name, bytes in pairs(fonts) do
    Write("data/Font/" .. name, bytes)
    table.insert(names, name)
  end
  for _, name in ipairs(names) do
    for _, text in ipairs(texts) do
      local ok, e = pcall(CreateTextEntityWOLocalization, "data/Font/" .. name, text)
      if ok and e then
        pcall(e.AttachTo, e, screen)
        pcall(e.SetXY, e, 100, 100)
        table.insert(KEPT, e)
      end
    end
  end
  Attack.After(3, function()
    for _, e in ipairs(KEPT) do
      pcall(e.SetText, e, ALL)
    end
  end)
  Attack.After(5, Attack.End)
end)
