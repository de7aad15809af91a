-- List boxes and text fields are given font names of files that are no
-- fonts (a picture, a script, a sound, a folder, an empty file, a font
-- file cut short) and draw with them.

CFonts = Class(ScreenBase)

local names = {
  "data/texture/ui/dialog.png", "data/Scripts/GameInit.lua", "data", "data/",
  "data/attack-empty.fnt", "data/attack-cut.fnt", "data/attack-junk.fnt", "", "/",
}

function CFonts:Build()
  local f = io.open("data/attack-empty.fnt", "w") f:close()
  local real = io.open(MAIN_FONT, "rb")
  local text = real and real:read("*a") or ""
  if real then real:close() end
  f = io.open("data/attack-cut.fnt", "wb") f:write(text:sub(1, math.floor(#text / 2))) f:close()
  f = io.open("data/attack-junk.fnt", "wb")
  f:write("[HGEFONT]\nBitmap=data/texture/ui/dialog.png\nChar=\"A\",-5,-5,99999,99999,-99999,99999\n")
  f:write("Char=FF,2147483647,2147483647,-2147483648,0,0,0\nChar=\"\",1,1,1,1,1,1\nChar=41\n")
  f:close()
  self.lists = {}
  for i, name in ipairs(names) do
    local l = CreateListBoxEntityEx("fl" .. i, self.screen)
    l:AttachTo(self.screen)
    l:SetXY(100 + i * 80, 300)
    l:SetRectSize(200, 300)
    l:SetFont(name)
    l:SetSelectFont(names[#names + 1 - i])
    l:AddItem("Abc", 1)
    l:AddItem("Def", 2)
    l:SetSelectedPos(1)
    local t = CreateTextField()
    t:AttachTo(self.screen)
    t:SetRect(0, 0, 200, 40)
    t:SetXY(100 + i * 80, 600)
    t:SetAttribute("Font name", name)
    t:SetText("Abc")
    t:SetEditable(i % 2 == 0)
    local c = CreateTextEntityWOLocalization(name, "Abc")
    c:AttachTo(self.screen)
    c:SetXY(100 + i * 80, 700)
  end
end

Attack.Start(function()
  local screen = Attack.Screen("CFonts")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  Attack.After(5, Attack.End)
end)
