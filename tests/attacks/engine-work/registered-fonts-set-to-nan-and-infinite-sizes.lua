-- The game's registered fonts get NaN, infinite, huge, zero and negative
-- scales, trackings and spacings while texts, wrapped and auto-scaled
-- paragraphs, list boxes and text fields draw and measure with them.

CFonts = Class(ScreenBase)

local NAN = 0 / 0
local INF = math.huge
local values = { NAN, INF, -INF, 0, -1, 1e-45, 1e30, 3.4e38, 1 }
local frames = 0
local fonts = { MAIN_FONT, "data/Font/menu_font.fnt", "data/Font/Rockwell.fnt", "data/Font/notebook.fnt" }
local texts = {}

function CFonts:Build()
  for i, font in ipairs(fonts) do
    local t = CreateTextEntityWOLocalization(font, string.rep("Some words to wrap here. ", 40))
    t:AttachTo(self.screen)
    t:SetXY(200 + 150 * i, 200)
    t:SetTextAlignment(2 + 8)
    t:SetBorderSize(300, 200)
    t:SetAutoScale(true)
    table.insert(texts, t)
    local free = CreateTextEntityWOLocalization(font, "free text\nsecond line")
    free:AttachTo(self.screen)
    free:SetXY(200 + 150 * i, 500)
    table.insert(texts, free)
    local box = CreateListBoxEntityEx("list" .. i, self.screen)
    box:AttachTo(self.screen)
    box:SetXY(200 + 150 * i, 650)
    box:SetFont(font)
    box:SetRectSize(140, 100)
    for n = 1, 20 do box:AddItem("item " .. n, n) end
    box:SetSelectedPos(1)
    local field = CreateTextField()
    field:AttachTo(self.screen)
    field:SetXY(200 + 150 * i, 400)
    field:SetRect(150 * i, 380, 140, 40)
    field:SetAttribute("Font name", font)
    field:SetText("field")
    field:SetEditable(i % 2 == 0)
  end
end

function CFonts:Update(dt)
  frames = frames + 1
  for i, font in ipairs(fonts) do
    local k = i + frames
    pcall(SetRegisteredFontSettings, font, values[(k % #values) + 1], values[((k + 3) % #values) + 1],
          values[((k + 5) % #values) + 1])
  end
  for _, t in ipairs(texts) do
    t:SetScale(1)
    t:SetAutoScale(true)
    pcall(t.GetTextHeight, t)
    pcall(t.GetWidth, t)
    pcall(t.ExplodeText, t, "One. Two. Three.", 100, 40)
  end
  if frames == 12 then
    for _, font in ipairs(fonts) do SetRegisteredFontSettings(font, 1, 0, 1) end
    Attack.After(1, Attack.End)
  end
end

Attack.Start(function()
  local screen = Attack.Screen("CFonts")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
end)

-- Ends the game even when the screen above could not be made.
Attack.Start(function() Attack.After(40, Attack.End) end)
