-- A frames effector drives an animation through keys of the largest and
-- smallest frame numbers at times a hair apart, bouncing for ever.

CFramesAtk = Class(ScreenBase)
local frames = 0
function CFramesAtk:Update(dt)
  frames = frames + 1
  if frames == 12 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local s = Attack.Screen("CFramesAtk")
  local modes = { 12, 13, 4, 5, 8, 9, 0, 1 }
  for i, mode in ipairs(modes) do
    local anim = CreateAnimationByTextureName("data/texture/ui/dialog.png")
    pcall(anim.SetFrames, anim, i)
    local e = s:CreateObject("obj" .. i, anim, 100 + 40 * i, 200, 5, 0, 1, 1)
    local fx = CreateFramesEffector()
    fx:AttachToGameObject(e)
    local keys = {
      { 0, 2^31 - 1 }, { 1e-7, -2^31 }, { 2e-7, 2^31 - 1 }, { 1e-38, 0 }, { -1, 5 }, { 1/0, 3 }, { -1/0, 1 },
      { 3.4e38, -2^31 }, { 0/0, 1 },
    }
    for _, k in ipairs(keys) do pcall(fx.SetKey, fx, k[1], k[2]) end
    pcall(fx.SetMode, fx, mode)
    pcall(fx.Play, fx)
  end
  s:ScreenShow()
  GM:SetCurrentScreen(s)
end)
