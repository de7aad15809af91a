-- A text entity cuts texts into boxes of zero, negative, NaN, infinite and
-- tiny sizes, with words that never fit, and fits its scale to odd boxes.
-- attack: app.ini ScriptTimeLimit=10
CHost = Class(ScreenBase)
Attack.Start(function()
  local screen = Attack.Screen("CHost")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local t = CreateTextEntityWOLocalization(MAIN_FONT, "x")
  t:AttachTo(screen)
  local sizes = { 0, -1, 0/0, 1/0, -1/0, 1e-30, 3.4e38, 1 }
  local texts = { "One. Two. Three.", string.rep("W", 2000), "...!!!???", "", "   ", string.rep("a. ", 500) }
  for _, w in ipairs(sizes) do
    for _, h in ipairs(sizes) do
      for _, s in ipairs(texts) do
        pcall(t.ExplodeText, t, s, w, h)
      end
      t:SetAutoScale(true)
      pcall(t.SetBorderSize, t, w, h)
      pcall(t.SetText, t, texts[(#texts % 3) + 1])
      pcall(t.GetTextHeight, t)
      pcall(t.GetWidth, t)
    end
  end
  t:SetScale(0/0)
  t:SetTracking(1/0)
  t:SetSpacing(-1/0)
  Attack.After(3, Attack.End)
end)
