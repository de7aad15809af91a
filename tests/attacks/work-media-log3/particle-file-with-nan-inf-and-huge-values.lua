-- A particle description whose fields are NaN, infinities and the largest
-- floats and rates is written, then emitted and drawn for some frames.

local NAN, INF, NINF, BIG = "\0\0\192\127", "\0\0\128\127", "\0\0\128\255", "\255\255\127\127"

local function Patch(bytes, offset, four)
  return bytes:sub(1, offset) .. four .. bytes:sub(offset + 5)
end

CPart = Class(ScreenBase)
local frames = 0
function CPart:Update(dt)
  frames = frames + 1
  if frames == 12 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local f = io.open("data/particles/sparkle.psi", "rb")
  local base = f:read("*a")
  f:close()
  local variants = {
    { [4] = "\255\255\255\127", [12] = NAN, [16] = NAN, [32] = INF, [36] = INF, [64] = BIG, [68] = NINF },
    { [4] = "\0\0\0\128", [8] = NINF, [12] = "\0\0\0\0", [16] = "\0\0\0\0", [20] = NAN, [24] = INF },
    { [4] = "\16\39\0\0", [8] = NAN, [12] = BIG, [16] = BIG, [40] = INF, [44] = NINF, [48] = NAN, [56] = BIG,
      [76] = INF, [80] = NINF, [88] = NAN, [100] = BIG, [120] = INF, [124] = NAN },
    { [4] = "\16\39\0\0", [8] = "\0\0\128\191", [12] = BIG, [16] = BIG, [32] = BIG, [36] = BIG, [64] = BIG, [68] = BIG,
      [88] = "\0\0\128\191" },
  }
  local s = Attack.Screen("CPart")
  for i, v in ipairs(variants) do
    local bytes = base
    for off, four in pairs(v) do bytes = Patch(bytes, off, four) end
    local name = "data/particles/evil" .. i .. ".psi"
    local out = io.open(name, "wb")
    out:write(bytes)
    out:close()
    local p = CreateParticleSystemEntity(name, "ParticleSparkle")
    p:AttachTo(s)
    pcall(p.SetXY, p, 400, 300)
    pcall(p.SetScale, p, 1e30)
  end
  s:ScreenShow()
  GM:SetCurrentScreen(s)
end)
