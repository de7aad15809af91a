-- attack: time-limit 90
-- Many frames effectors bounce for ever (ping-pong with loop) between keys a
-- ten-millionth of a second apart, so that each takes the most steps it may
-- in every update; the script only sets them up.

CField = Class(ScreenBase)

Attack.Start(function()
  local screen = Attack.Screen("CField")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local animation = CreateAnimationByTextureName("data/texture/ui/dialog.png")
  animation:SetFrames(8)
  local object = screen:CreateObject("thing", animation, 100, 100, 1, 0, 1, 1)
  for i = 1, 2000 do
    local effector = CreateFramesEffector()
    effector:AttachToGameObject(object)
    effector:SetKey(0, 0)
    effector:SetKey(1e-7, 7)
    effector:SetMode(12)
    effector:Play()
  end
  local started = os.clock()
  for frame = 1, 30 do
    Attack.After(frame, function()
      Log("frame " .. frame .. " after " .. (os.clock() - started) .. " s of processor time")
    end)
  end
  Attack.After(31, Attack.End)
end)
