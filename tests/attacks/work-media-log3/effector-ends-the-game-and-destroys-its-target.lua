-- Effectors of zero and tiny lengths destroy themselves and their targets
-- on their end, while the game is ended from a screen update in the same frame.

CEnd = Class(ScreenBase)
local frames = 0
function CEnd:Update(dt)
  frames = frames + 1
  local t = CreateTextEntityWOLocalization(MAIN_FONT, "target " .. frames)
  t:AttachTo(self.screen)
  for i = 1, 20 do
    local e = CreateAnimationEffector()
    e:AttachTo(t)
    pcall(e.SetKey, e, 1, 0, 10)
    pcall(e.SetKey, e, 4, 1e-30 * i, 0)
    pcall(e.SetDestroysOnEnd, e, true)
    pcall(e.Play, e)
    if i % 5 == 0 then pcall(e.Destroy, e) end
  end
  if frames % 2 == 0 then t:Destroy() end
  if frames == 6 then
    Attack.End()
    pcall(t.SetText, t, "after the end")
    pcall(MakePositionKeysBySpline, CreateAnimationEffector(), Vector(0, 0), Vector(1, 1), Vector(2, 2),
      Vector(3, 3), 1000, 1, 0)
  end
end

Attack.Start(function()
  local s = Attack.Screen("CEnd")
  s:ScreenShow()
  GM:SetCurrentScreen(s)
end)
