-- A text entity cuts texts of a megabyte, of one endless word and of only
-- spaces into pages of zero, negative, NaN and infinite sizes.

CText = Class(ScreenBase)
local frames = 0
function CText:Update(dt)
  frames = frames + 1
  if frames == 3 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local s = Attack.Screen("CText")
  local t = CreateTextEntityWOLocalization(MAIN_FONT, "x")
  t:AttachTo(s)
  local texts = {
    string.rep("word ", 200000),
    string.rep("W", 1000000),
    string.rep(" ", 500000),
    string.rep("a\n", 100000),
    string.rep("\n", 8191),
    string.rep("i ", 4095),
  }
  local sizes = { {0, 0}, {-1, -1}, {0/0, 0/0}, {1/0, 1/0}, {1, 1e30}, {1e30, 0}, {1e-30, 1e-30}, {-1/0, 10} }
  for _, text in ipairs(texts) do
    for _, wh in ipairs(sizes) do
      local ok, pages = pcall(t.ExplodeText, t, text, wh[1], wh[2])
      if ok and pages then Log("pages: " .. tostring(#pages)) end
    end
  end
  s:ScreenShow()
  GM:SetCurrentScreen(s)
end)
