-- Frame counts, frame indexes, speeds, grid widths, rectangles and modes at
-- the ends of their ranges (and NaN, infinities) on animations that are
-- drawn and updated each frame, some by game objects updated with huge or
-- NaN time steps.

CAnims = Class(ScreenBase)

local frames = 0
local anims = {}
local objects = {}
local BIG = 2147483647
local SMALL = -2147483648
local NAN = 0 / 0
local INF = math.huge
local ints = { 0, 1, -1, BIG, SMALL, BIG - 1, SMALL + 1, 65536, -65536 }
local floats = { 0, -0.0, NAN, INF, -INF, 1e-45, -1e-45, 1e38, -1e38, 3.4e38, 1e300 }

local function Try(fn, ...) pcall(fn, ...) end

function CAnims:Build()
  for i = 1, 8 do
    local entity = self.screen:CreateAnimation("data/texture/ui/dialog.png")
    entity:SetXY(100 * i, 300)
    table.insert(anims, entity:GetAnimation())
  end
  table.insert(anims, CreateEmptyAnimation(0, 0))
  table.insert(anims, CreateEmptyAnimation(1, 1))
  table.insert(anims, CreateAnimation("data/texture/ui/dialog.png", 0, 0, 0, 0, BIG, INF))
  table.insert(anims, CreateAnimation("data/texture/ui/dialog.png", 1e30, -1e30, NAN, INF, SMALL, NAN))
  table.insert(anims, CreateAnimation("data/texture/ui/missing.png", 0, 0, 1, 1, BIG, 1e-30))
  table.insert(anims, CreateAnimationByTextureName("data/texture/ui/dialog.png"))
  table.insert(anims, CloneAnimation(anims[#anims]))
  table.insert(anims, CloneAnimation(anims[#anims - 3]))
  for i = 1, 6 do
    local a = CreateAnimation("data/texture/ui/dialog.png", 0, 0, 2, 2, BIG, 1e9)
    local o = self.screen:CreateObject("a" .. i, a, 200 + i * 50, 500, 2, 0, 1, 1)
    table.insert(objects, o)
  end
end

local function Shake(a, k)
  local n = ints[(k % #ints) + 1]
  local f = floats[(k % #floats) + 1]
  Try(a.SetFrames, a, n)
  Try(a.SetFrame, a, ints[((k + 3) % #ints) + 1])
  Try(a.SetSpeed, a, f)
  Try(a.SetOrigWidth, a, ints[((k + 5) % #ints) + 1])
  Try(a.SetMode, a, ints[((k + 2) % #ints) + 1])
  Try(a.SetMode, a, k % 16)
  Try(a.SetTextureRect, a, f, floats[((k + 1) % #floats) + 1], floats[((k + 2) % #floats) + 1], floats[((k + 4) % #floats) + 1])
  Try(a.ChangeTextureRect, a, f, floats[((k + 6) % #floats) + 1])
  Try(a.SetHotSpot, a, f, f)
  Try(a.SetZ, a, f, ints[(k % #ints) + 1])
  Try(a.SetVertexColor, a, "0xFFFFFFFFFFFFFFFFFF", ints[(k % #ints) + 1])
  Try(a.GetColor, a, ints[(k % #ints) + 1])
  Try(a.SetColor, a, "99999999999999999999999")
  Try(a.SetBlendMode, a, ints[(k % #ints) + 1])
  Try(a.Rewind, a, k % 2 == 0)
  Try(a.Play, a)
  Try(a.GetFrame, a)
  Try(a.GetSpeed, a)
end

function CAnims:Update(dt)
  frames = frames + 1
  for i, a in ipairs(anims) do Shake(a, i + frames) end
  for i, o in ipairs(objects) do
    local a = o:GetAnimation()
    if a then Shake(a, i * 7 + frames) end
    Try(o.Update, o, floats[((i + frames) % #floats) + 1])
    Try(o.Update, o, 1e30)
  end
  if frames == 12 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local screen = Attack.Screen("CAnims")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
end)

-- Ends the game even when the screen above could not be made.
Attack.Start(function() Attack.After(40, Attack.End) end)
