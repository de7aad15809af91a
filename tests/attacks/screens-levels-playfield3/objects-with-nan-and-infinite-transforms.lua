-- Play-field objects made with NaN, infinite, huge and zero positions, depths,
-- angles and scales, then searched by position, compared for overlap, given
-- random-placement particles and hot spots of the same kind.

local T = "data/texture/scenes/hall/key.png"
CNanLvl = Class()
function CNanLvl:init() end
function CNanLvl:OnDefaultLoaded() end
local nan, inf = 0 / 0, math.huge
local values = { nan, inf, -inf, 1e38, -1e38, 0, -0.0, 1e-45, 3e9, -3e9 }

Attack.Start(function()
  load_level("CNanLvl", Attack.EMPTY_FILE)
  local f = play_field
  local objects = {}
  for i, v in ipairs(values) do
    objects[#objects + 1] = f:CreateObject("x" .. i, CreateAnimationByTextureName(T), v, v, v, v, v, v)
    objects[#objects + 1] = f:CreateObject("y" .. i, CreateAnimationByTextureName(T), 0, 0, 1, v, 1, v)
    local a = CreateAnimationByTextureName(T)
    pcall(a.SetHotSpot, a, v, v)
    objects[#objects + 1] = f:CreateObject("h" .. i, a, 0, 0, v, 0, v, 1)
  end
  for _, o in ipairs(objects) do
    pcall(o.AddParticleSystem, o, "data/particles/sparkle.psi", "ParticleSparkle", true)
  end
  Attack.After(1, function()
    for _, v in ipairs(values) do
      pcall(f.FindObjectByPos, f, Vector(v, v))
    end
    f:GetMaxObjectZ()
    for _, a in ipairs(objects) do
      for _, b in ipairs(objects) do
        pcall(IsIntersect, a, b, 0)
      end
      pcall(a.Update, a, 0 / 0)
      pcall(a.Update, a, math.huge)
    end
  end)
  Attack.After(3, Attack.End)
end)
