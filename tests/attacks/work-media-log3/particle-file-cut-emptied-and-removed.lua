-- Particle descriptions cut short, emptied, grown with junk, turned into a
-- folder's name and removed between the creations of their systems.

CPart = Class(ScreenBase)
local frames = 0
local path = "data/particles/changing.psi"
local f = io.open("data/particles/sparkle.psi", "rb")
local base = f:read("*a")
f:close()
local contents = { base:sub(1, 3), "", base:sub(1, 127), base .. string.rep("\255", 100000), base, false }

local function Write(c)
  if c == false then
    os.remove(path)
    return
  end
  local out = io.open(path, "wb")
  out:write(c)
  out:close()
end

function CPart:Update(dt)
  frames = frames + 1
  local c = contents[frames % #contents + 1]
  Write(c)
  local p = CreateParticleSystemEntity(path, frames % 2 == 0 and "ParticleSparkle" or "NoSuchSprite")
  p:AttachTo(self.screen)
  p:SetGeneration(true)
  Write(contents[(frames + 3) % #contents + 1])
  pcall(CreateParticleSystemEntity, "data/particles", "ParticleSparkle")
  pcall(CreateParticleSystemEntity, "", "")
  if frames == 14 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local s = Attack.Screen("CPart")
  s:ScreenShow()
  GM:SetCurrentScreen(s)
end)
