-- Sprite and animation entities get texture rectangles, hot spots, scales,
-- angles, opacities, colours, modes and frames at NaN, infinite and extreme
-- values each frame while they are drawn and updated.

CSprites = Class(ScreenBase)

local NAN = 0 / 0
local INF = math.huge
local values = { NAN, INF, -INF, 0, -0.0, 1e-45, 1e38, -1e38, 1e300, -1, 2147483648, -2147483649 }
local ints = { 0, -1, 2147483647, -2147483648, 7, 255, 65535 }
local frames = 0
local sprites = {}
local anims = {}

local function V(k) return values[(k % #values) + 1] end
local function I(k) return ints[(k % #ints) + 1] end

function CSprites:Build()
  for i = 1, 8 do
    local s = CreateSpriteEntity()
    s:AttachTo(self.screen)
    s:SetSprite(i % 2 == 0 and "data/texture/ui/dialog.png" or "data/texture/ui/nothing-here.png")
    s:SetXY(100 * i, 200)
    table.insert(sprites, s)
    local a = CreateAnimationEntity()
    a:AttachTo(self.screen)
    a:SetAnimRef(i % 3 == 0 and "NoSuchAnimation" or "UiSelect")
    a:SetPosXY(100 * i, 500)
    table.insert(anims, a)
  end
  local bare = CreateAnimationEntity()
  bare:AttachTo(self.screen)
  table.insert(anims, bare)
  local bareSprite = CreateSpriteEntity()
  bareSprite:AttachTo(self.screen)
  table.insert(sprites, bareSprite)
end

function CSprites:Update(dt)
  frames = frames + 1
  for i, s in ipairs(sprites) do
    local k = i + frames
    pcall(function()
      local r = s:GetTextureRect()
      r.x1, r.y1, r.x2, r.y2 = V(k), V(k + 1), V(k + 2), V(k + 3)
      s:SetTextureRect(r)
    end)
    pcall(s.SetHotSpot, s, V(k + 4), V(k + 5))
    pcall(s.SetColor, s, I(k))
    pcall(s.SetColor, s, "0x" .. string.rep("F", 40))
    s:SetScaleX(V(k + 6))
    s:SetScaleY(V(k + 7))
    s:SetAngle(V(k + 8))
    s:SetOpacity(V(k + 9))
    s:SetXY(V(k + 10), V(k + 11))
  end
  for i, a in ipairs(anims) do
    local k = i * 5 + frames
    pcall(a.SetHotSpot, a, V(k), V(k + 1))
    pcall(a.SetScaleXY, a, V(k + 2), V(k + 3))
    pcall(a.SetPosXY, a, V(k + 4), V(k + 5))
    pcall(a.SetPosZ, a, V(k + 6))
    pcall(a.SetMode, a, I(k))
    pcall(a.SetFrame, a, I(k + 1))
    pcall(a.SetFlip, a, k % 2 == 0, k % 3 == 0, k % 5 == 0)
    pcall(a.SetBlendMode, a, I(k + 2))
    pcall(a.SetColor, a, k % 2 == 0 and "0xFFFFFFFFFFFF" or "-1")
    pcall(a.Play, a)
    local anim = a:GetAnimation()
    if anim then
      pcall(anim.SetSpeed, anim, V(k + 7))
      pcall(anim.SetFrames, anim, I(k + 3))
    end
    a:SetOpacity(V(k + 8))
  end
  if frames == 12 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local screen = Attack.Screen("CSprites")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
end)

-- Ends the game even when the screen above could not be made.
Attack.Start(function() Attack.After(40, Attack.End) end)
