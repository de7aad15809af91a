-- Texts of every byte value, NUL bytes, cut UTF-8 sequences, tabs and
-- colour or format marks the font knows nothing of, drawn and measured.

CText = Class(ScreenBase)
local frames = 0
local all = {}
for i = 0, 255 do all[#all + 1] = string.char(i) end
all = table.concat(all)
local texts = {
  all, all:rep(100), "\0\0\0", "\xC3", "\xF0\x9F\x98", "\xFF\xFE\xFD", "[color=ff0000]x[/color]",
  "|c12345678", "\t\t\t\r\r\n", "%s%n%d%x%s", "\xEF\xBB\xBF" .. string.rep("\xE2\x80\xAE", 1000),
  string.rep("\\", 5000), "<b>&amp;</table>",
}
function CText:Update(dt)
  frames = frames + 1
  for i, text in ipairs(texts) do
    local t = CreateTextEntityWOLocalization(MAIN_FONT, text)
    t:AttachTo(self.screen)
    pcall(t.SetText, t, texts[(i + frames) % #texts + 1])
    pcall(t.GetWidth, t)
    pcall(t.GetWidth, t, text)
    pcall(t.ExplodeText, t, text, 50, 40)
    pcall(t.SetHighlightColor, t, text)
    pcall(t.SetColor, t, text)
    local c = CreateTextEntity(MAIN_FONT, text)
    c:AttachTo(self.screen)
  end
  if frames == 6 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local s = Attack.Screen("CText")
  s:ScreenShow()
  GM:SetCurrentScreen(s)
end)
