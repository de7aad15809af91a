-- Credits texts of a megabyte scrolled in rectangles of zero, negative,
-- NaN and infinite sizes for some frames.

CCred = Class(ScreenBase)
local frames = 0
local list = {}
local v = { 0, -1, 0/0, 1/0, -1/0, 3.4e38, 1e-40 }
function CCred:Update(dt)
  frames = frames + 1
  for i, c in ipairs(list) do
    local a, b = v[(frames + i) % #v + 1], v[(frames * 3 + i) % #v + 1]
    pcall(c.SetRect, c, a, b, b, a)
  end
  if frames == 10 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local s = Attack.Screen("CCred")
  for i = 1, 3 do
    local ok, c = pcall(CreateCreditsText)
    if ok and c then
      pcall(c.AttachTo, c, s)
      pcall(c.SetFont, c, MAIN_FONT)
      pcall(c.SetText, c, string.rep("Line of credits\n", 20000 * i))
      table.insert(list, c)
    end
  end
  s:ScreenShow()
  GM:SetCurrentScreen(s)
end)
