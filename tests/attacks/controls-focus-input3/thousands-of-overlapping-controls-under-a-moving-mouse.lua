-- Twenty thousand text entities stacked under the mouse, each with its own Z,
-- while the mouse moves every frame: the hover decision must not cost the
-- square of their number.
-- attack: time-limit 120
CHost = Class(ScreenBase)
local n = 0
function CHost:Update(dt)
  n = n + 1
  MouseHolder:SetXY(300 + n % 5, 300)
end
Attack.Start(function()
  local screen = Attack.Screen("CHost")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  for i = 1, 20000 do
    local t = CreateTextEntityWOLocalization(MAIN_FONT, "")
    t:AttachTo(screen)
    t:SetRect(0, 0, 50, 50)
    t:SetXY(300, 300)
    t:SetZ(i)
  end
  MouseHolder:SetXY(300, 300)
  Attack.After(8, Attack.End)
end)
