-- A font description written by the script gives glyphs of the largest,
-- smallest and negative sizes and advances, a glyph for the line feed, the
-- percent sign and byte 255, odd codes and repeated lines; texts, text
-- fields and list boxes draw and measure with it each frame.

CFont = Class(ScreenBase)

local frames = 0
local FONT = "data/Font/extreme.fnt"
local items = {}

local function WriteFont()
  local lines = {
    "[HGEFONT]",
    "Bitmap=main.png",
    'Char=" ",0,0,2147483647,2147483647,-2147483648,2147483647',
    'Char="a",-2147483648,-2147483648,-2147483648,-2147483648,2147483647,-2147483648',
    'Char="b",0,0,0,0,0,0',
    'Char="?",1000000000,1000000000,1000000000,1000000000,1000000000,1000000000',
    "Char=0A,0,0,2147483647,2147483647,2147483647,2147483647",
    "Char=0D,0,0,-5,-5,-5,-5",
    "Char=25,0,0,99999999999999999999,99999999999999999999,-99999999999999999999,1",
    "Char=FF,0,0,16,16,0,0",
    "Char=000000000000000000000041,0,0,16,16,0,0",
    "Char=1FF,0,0,16,16,0,0",
    'Char=""",0,0,16,16,0,0',
    "Char=W,0,0,16,2147483647,0,0",
    "Char=W,0,0,16,16,0,0",
    "Char=",
    "Char=41",
    "Bitmap=",
    "Bitmap=missing.png",
  }
  local f = assert(io.open(FONT, "wb"))
  f:write(table.concat(lines, "\r\n"))
  f:write("\n" .. string.rep("Char=42,1,1,1,1,1,1\n", 2000))
  f:write(string.rep("x", 100000) .. "\n")
  f:close()
end

function CFont:Build()
  WriteFont()
  local texts = { "a a a b b ? ?", "\n\n\n a\n", "%% 100%", "\255\255\255 \0 zz", string.rep("a ", 1000) }
  for i, text in ipairs(texts) do
    local t = CreateTextEntityWOLocalization(FONT, text)
    t:AttachTo(self.screen)
    t:SetXY(100 * i, 200)
    t:SetBorderSize(i % 2 == 0 and 200 or -1, i % 2 == 0 and 100 or -1)
    t:SetAutoScale(true)
    t:SetTextAlignment(i % 2 == 0 and 0x8A or 8)
    table.insert(items, t)
  end
  local field = CreateTextField()
  field:AttachTo(self.screen)
  field:SetXY(512, 600)
  field:SetRect(412, 580, 200, 40)
  field:SetAttribute("Font name", FONT)
  field:SetText("a?b %s %n \n")
  field:SetEditable(true)
  self.field = field
  local box = CreateListBoxEntityEx("fontlist", self.screen)
  box:AttachTo(self.screen)
  box:SetXY(512, 384)
  box:SetFont(FONT)
  box:SetRectSize(400, 400)
  for i = 1, 50 do box:AddItem("a ? b \n" .. i, i) end
  box:SetSelectedPos(2)
end

function CFont:Update(dt)
  frames = frames + 1
  for i, t in ipairs(items) do
    pcall(t.GetWidth, t)
    pcall(t.GetTextHeight, t)
    pcall(t.ExplodeText, t, "a. b. ? ? ?. \n.", 100, 50)
    t:SetScale(1)
    t:SetAutoScale(true)
  end
  if frames == 4 then
    pcall(SetRegisteredFontSettings, FONT, 1e30, -1e30, 0 / 0)
  end
  if frames == 10 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local screen = Attack.Screen("CFont")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
end)

-- Ends the game even when the screen above could not be made.
Attack.Start(function() Attack.After(40, Attack.End) end)
