-- A slider under the mouse gets NaN, infinite and huge values and knob
-- sizes, textures that do not exist, and its numbers animation is kept after
-- the slider goes.
CHost = Class(ScreenBase)
local s
local v = { 0/0, 1/0, -1/0, 1e38, -1e38, 0, -1, 2, 0.5 }
local n = 0
function CHost:Update(dt)
  n = n + 1
  if s then
    pcall(s.SetValue, s, v[(n % #v) + 1])
    pcall(s.SetKnobSize, s, v[((n + 3) % #v) + 1])
    pcall(s.GetValue, s)
  end
  MouseHolder:SetXY(300 + (n % 2) * 90, 300)
end
Attack.Start(function()
  Attack.After(7, Attack.End)
  local screen = Attack.Screen("CHost")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  s = CreateSlider()
  s:AttachTo(screen)
  s:SetRect(0, 0, 200, 30)
  s:SetXY(300, 300)
  s:SetContinuous(true)
  s:SetBackgroundTexture("data/texture/ui/dialog.png")
  s:SetFillTexture("no/such/file.png")
  s:SetKnobTexture("")
  pcall(s.SetNumbersTexture, s, "data/texture/ui/dialog.png", 0/0, 1e38)
  s:SetNumbersTexture("data/texture/ui/dialog.png", 4, 10)
  local numbers = s:GetNumbersAnimation()
  Attack.After(4, function()
    s:Destroy()
    s = nil
    pcall(function() numbers:SetXY(1, 1) end)
    pcall(function() numbers:AttachTo(screen) end)
  end)
end)
