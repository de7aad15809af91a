-- Text entities drawn each frame with text scales, trackings, spacings,
-- border boxes, alignments and entity scales at 0, negative, NaN, infinite
-- and huge values, with automatic scaling on, and texts of many lines,
-- long lines and lone words wider than any box; their measures are read.

CTexts = Class(ScreenBase)

local NAN = 0 / 0
local INF = math.huge
local values = { 0, -0.0, -1, 1e-45, 1e-30, NAN, INF, -INF, 1e30, 3.4e38, 1e300, 1 }
local frames = 0
local texts = {}
local bodies = {
  string.rep("word ", 3000),
  string.rep("a\n", 3000),
  string.rep("W", 20000),
  string.rep(" ", 5000),
  string.rep("%%", 3000) .. "%",
  string.rep("x y. ", 2000) .. "\n\n\n",
  string.rep("\r\n", 2000),
}

local function V(k) return values[(k % #values) + 1] end

function CTexts:Build()
  for i = 1, 14 do
    local t = CreateTextEntityWOLocalization(MAIN_FONT, bodies[(i % #bodies) + 1])
    t:AttachTo(self.screen)
    t:SetXY(512, 384)
    t:SetTextAlignment(({ 0, 1, 2, 8, 10, 0x80, 0x82, 0x8A, 0xFF, -1, 2147483647 })[(i % 11) + 1])
    t:SetAutoScale(i % 2 == 0)
    table.insert(texts, t)
  end
end

function CTexts:Update(dt)
  frames = frames + 1
  for i, t in ipairs(texts) do
    local k = i + frames
    pcall(t.SetScale, t, V(k))
    pcall(t.SetTracking, t, V(k + 1))
    pcall(t.SetSpacing, t, V(k + 2))
    pcall(t.SetBorderSize, t, V(k + 3), V(k + 4))
    pcall(t.SetAutoScale, t, k % 2 == 0)
    pcall(t.SetText, t, bodies[(k % #bodies) + 1])
    t:SetScaleX(V(k + 5))
    t:SetScaleY(V(k + 6))
    t:SetAngle(V(k + 7))
    t:SetOpacity(V(k + 8))
    t:SetXY(V(k + 9), V(k + 10))
    if k % 3 == 0 then pcall(t.EnableClipping, t, V(k), V(k + 1), V(k + 2), V(k + 3)) end
    pcall(t.GetTextHeight, t)
    pcall(t.GetWidth, t)
    pcall(t.GetWidth, t, bodies[(k % #bodies) + 1])
    pcall(t.GetHeight, t)
  end
  if frames == 12 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local screen = Attack.Screen("CTexts")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
end)

-- Ends the game even when the screen above could not be made.
Attack.Start(function() Attack.After(40, Attack.End) end)
