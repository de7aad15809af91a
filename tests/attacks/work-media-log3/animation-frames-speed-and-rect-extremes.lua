-- Animations given frame counts, frames, speeds, hot spots and texture
-- rectangles of zero, negative, NaN, infinite and huge values while drawn.

CAnim = Class(ScreenBase)
local frames = 0
local anims = {}
local v = { 0, -1, 2^31 - 1, -2^31, 0/0, 1/0, -1/0, 3.4e38, 1e-40, 7 }
function CAnim:Update(dt)
  frames = frames + 1
  for i, e in ipairs(anims) do
    local a = e:GetAnimation()
    local x, y = v[(frames + i) % #v + 1], v[(frames * 7 + i) % #v + 1]
    pcall(a.SetFrames, a, x)
    pcall(a.SetFrame, a, y)
    pcall(a.SetSpeed, a, x)
    pcall(a.SetMode, a, y)
    pcall(a.SetHotSpot, a, x, y)
    pcall(a.SetTextureRect, a, x, y, y, x)
    pcall(a.ChangeTextureRect, a, y, x, x, y)
    pcall(a.SetOrigWidth, a, x)
    pcall(a.SetZ, a, x)
    pcall(a.Play, a)
    pcall(e.SetFrame, e, x)
    pcall(e.SetScaleXY, e, x, y)
    pcall(e.SetHotSpot, e, y, x)
  end
  if frames == 12 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local s = Attack.Screen("CAnim")
  for i = 1, 4 do
    local e = s:CreateAnimation("data/texture/ui/dialog.png")
    table.insert(anims, e)
  end
  local c = pcall(CloneAnimation, anims[1]:GetAnimation())
  s:ScreenShow()
  GM:SetCurrentScreen(s)
end)
