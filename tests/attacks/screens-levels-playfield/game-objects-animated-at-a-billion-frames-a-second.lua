-- attack: time-limit 60
-- A hundred game objects whose animations step at a billion frames a
-- second: every frame the engine steps each animation dt / 1e-9 times, some
-- ten million steps an object, so frames take minutes and the game never
-- reaches its end.

CFast = Class(ScreenBase)

Attack.Start(function()
  local screen = Attack.Screen("CFast")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  for i = 1, 100 do
    local animation = CreateAnimationByTextureName("data/texture/ui/slot.png")
    animation:SetFrames(4)
    animation:SetSpeed(1e9)
    local object = screen:CreateObject("fast" .. i, animation, 100 + i, 100, 1, 0, 1, 1)
    object:GetAnimation():Play()
  end
  Attack.After(10, Attack.End)
end)
