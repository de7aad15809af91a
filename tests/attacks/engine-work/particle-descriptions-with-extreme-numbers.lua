-- Particle descriptions written by the script hold the largest emission
-- rate, NaN and infinite lifetimes, speeds, sizes, spins and colours; their
-- systems run on entities and game objects, are fired, stopped and turned,
-- and are updated with huge and NaN time steps.

CParticles = Class(ScreenBase)

local frames = 0
local NAN = 0 / 0
local INF = math.huge
local entities = {}
local objects = {}

local function Bytes(n)
  n = n % 4294967296
  local b = {}
  for i = 1, 4 do b[i] = string.char(n % 256); n = math.floor(n / 256) end
  return table.concat(b)
end

-- A 32-bit float, little-endian (Lua 5.2 has no string.pack).
local function F32(x)
  if x ~= x then return Bytes(0x7FC00000) end
  local sign = 0
  if x < 0 or (x == 0 and 1 / x < 0) then sign = 0x80000000; x = -x end
  if x == math.huge or x >= 3.4028236e38 then return Bytes(sign + 0x7F800000) end
  if x == 0 then return Bytes(sign) end
  local m, e = math.frexp(x)
  e = e + 126
  if e <= 0 then
    return Bytes(sign + math.floor(x / 2 ^ -149 + 0.5))
  end
  local mant = math.floor((m * 2 - 1) * 2 ^ 23 + 0.5)
  if mant >= 2 ^ 23 then mant = 0; e = e + 1 end
  if e >= 255 then return Bytes(sign + 0x7F800000) end
  return Bytes(sign + e * 2 ^ 23 + mant)
end

local function WritePsi(path, rate, values)
  local parts = { Bytes(0), Bytes(rate) }
  for i = 1, 5 do parts[#parts + 1] = F32(values[i]) end
  parts[#parts + 1] = "\1\0\0\0"
  for i = 6, 29 do parts[#parts + 1] = F32(values[i]) end
  local f = assert(io.open(path, "wb"))
  f:write(table.concat(parts))
  f:close()
end

local function Fill(v)
  local t = {}
  for i = 1, 29 do t[i] = v end
  return t
end

local files = {}

local function Prepare()
  local sets = {
    { 2147483647, Fill(INF) },
    { 2147483647, Fill(NAN) },
    { -2147483648, Fill(-INF) },
    { 2147483647, Fill(3.4e38) },
    { 2147483647, Fill(-3.4e38) },
    { 2147483647, Fill(1e-45) },
    { 100000, { -1, 1e-30, 1e-30, 0, 1e30, 1e38, 1e38, -1e38, 1e38, 1e38, -1e38, 1e38, -1e38,
                1e30, -1e30, 1, 1e38, -1e38, 1, -1, 1e38, 1e38, 1e38, -1e38, 1e38, -1e38, 1e38, 1, 1 } },
    { 2147483647, { -1, INF, INF, NAN, INF, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN,
                    INF, INF, 1, INF, -INF, 1, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN } },
    { 500, { -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
  }
  for i, set in ipairs(sets) do
    local path = "data/particles/extreme" .. i .. ".psi"
    WritePsi(path, set[1], set[2])
    files[i] = path
  end
  local f = io.open("data/particles/short.psi", "wb")
  f:write(string.rep("\255", 100))
  f:close()
  files[#files + 1] = "data/particles/short.psi"
end

function CParticles:Build()
  Prepare()
  for i, path in ipairs(files) do
    local e = CreateParticleSystemEntity(path, "ParticleSparkle")
    e:AttachTo(self.screen)
    e:SetXY(100 * i, 300)
    e:AffectedByEntityAngle(i % 2 == 0)
    e:AffectedByOpacity(i % 3 == 0)
    e:SetAngle(i % 2 == 0 and NAN or INF)
    e:SetOpacity(i % 2 == 0 and NAN or 1e30)
    table.insert(entities, e)
    local o = self.screen:CreateObject("p" .. i, CreateAnimation("data/texture/ui/dialog.png", 0, 0, 1e30, 1e30, 1, 1),
                                       100 * i, 500, 2, 0, 1, 1)
    if o then
      o:AddParticleSystem(path, "ParticleSparkle", true)
      o:AddParticleSystem(path, "NoSuchSprite", true)
      table.insert(objects, o)
    end
  end
end

function CParticles:Update(dt)
  frames = frames + 1
  for i, e in ipairs(entities) do
    local s = e:GetParticleSystem()
    if s then
      pcall(function() s.info.fDirection = (frames % 2 == 0) and NAN or 1e38 end)
      if frames % 3 == 0 then s:Stop(frames % 2 == 0) else s:Fire() end
    end
    e:SetGeneration(frames % 4 ~= 0)
    e:SetXY((frames % 2 == 0) and 1e30 or -1e30, NAN)
  end
  for i, o in ipairs(objects) do
    pcall(o.Update, o, (frames % 2 == 0) and 1e30 or NAN)
    pcall(o.Update, o, -1e30)
    if frames == 5 then pcall(o.ResetParticleSystem, o) end
  end
  if frames == 12 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local screen = Attack.Screen("CParticles")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
end)

-- Ends the game even when the screen above could not be made.
Attack.Start(function() Attack.After(40, Attack.End) end)
