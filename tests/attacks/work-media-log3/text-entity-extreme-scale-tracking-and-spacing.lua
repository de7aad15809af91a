-- Texts drawn with scales, trackings, spacings, border sizes and auto scale
-- of NaN, infinities and huge or negative numbers, over several frames.

CText = Class(ScreenBase)
local frames = 0
local texts = {}
local v = { 0/0, 1/0, -1/0, 3.4e38, -3.4e38, 0, -1, 1e-40, 2^31, -2^31 }
function CText:Update(dt)
  frames = frames + 1
  for i, t in ipairs(texts) do
    local a, b = v[(frames + i) % #v + 1], v[(frames * 3 + i) % #v + 1]
    pcall(t.SetScale, t, a)
    pcall(t.SetTracking, t, b)
    pcall(t.SetSpacing, t, a)
    pcall(t.SetBorderSize, t, b)
    pcall(t.SetAutoScale, t, frames % 2 == 0)
    pcall(t.EnableClipping, t, i % 2 == 0)
    pcall(t.SetTextAlignment, t, math.floor(frames * 1000003) % 7 - 3)
    pcall(t.SetXY, t, a, b)
    pcall(t.GetWidth, t)
    pcall(t.GetWidth, t, "measured " .. string.rep("m", 10000))
    pcall(t.GetTextHeight, t)
    pcall(t.GetHeight, t)
  end
  if frames == 10 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local s = Attack.Screen("CText")
  for i = 1, 6 do
    local t = CreateTextEntityWOLocalization(MAIN_FONT, string.rep("Hello world ", 50 * i))
    t:AttachTo(s)
    table.insert(texts, t)
  end
  s:ScreenShow()
  GM:SetCurrentScreen(s)
end)
