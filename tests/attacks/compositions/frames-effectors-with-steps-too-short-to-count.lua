-- attack: time-limit 60
-- Three hundred frames effectors bouncing for ever between two keys 1e-30 s
-- apart: every update walks as many steps as the engine allows before it
-- drops the time. The game should still draw its next ten frames within a
-- minute.

CStage = Class(ScreenBase)

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  for i = 1, 300 do
    local animation = CreateAnimation("data/texture/ui/slot.png", 0, 0, 8, 8, 4, 1)
    local object = screen:CreateObject("o" .. i, animation, 100, 100, 1, 0, 1, 1)
    local fx = CreateFramesEffector()
    fx:SetMode(12)
    fx:SetKey(0, 0)
    fx:SetKey(1e-30, 1)
    fx:AttachToGameObject(object)
    fx:Play()
  end
  Attack.After(10, Attack.End)
end)
