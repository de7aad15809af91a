-- Game objects with wandering particle systems have them deleted by index,
-- destroyed directly, moved to other objects, reset, added from files that
-- do not exist and asked for by odd indices, every frame, from the update of
-- the screen that holds them; then the objects go and the systems are used.

CSparks = Class(ScreenBase)

local frames = 0
local keptSystems = {}
local keptObjects = {}

local function Opaque()
  return CreateAnimationByTextureName("data/texture/ui/dialog.png")
end

function CSparks:Build()
  for i = 1, 6 do
    local object = self.screen:CreateObject("o" .. i, Opaque(), 100 * i, 200, 1, 0, 1, 1)
    for j = 1, 3 do
      object:AddParticleSystem("data/particles/sparkle.psi", "ParticleSparkle", j ~= 2)
    end
    table.insert(keptObjects, object)
  end
end

function CSparks:Update(dt)
  frames = frames + 1
  local s = self.screen
  for i, object in ipairs(keptObjects) do
    pcall(function()
      local system = object:GetParticleSystem(0)
      if system then
        table.insert(keptSystems, system)
      end
      if frames % 4 == 0 then
        object:DeleteParticleSystem(1)
        object:DeleteParticleSystem(-1)
        object:DeleteParticleSystem(2 ^ 40)
      elseif frames % 4 == 1 and system then
        system:Destroy()
      elseif frames % 4 == 2 and system then
        system:AttachTo(keptObjects[(i % #keptObjects) + 1])
      else
        object:ResetParticleSystem()
      end
      object:AddParticleSystem("data/particles/none.psi", "NoSuchSprite", true)
      object:AddParticleSystem("data/particles/sparkle.psi", "ParticleSparkle", true)
      object:GetParticleSystem(0 / 0)
      object:GetParticleSystem(math.huge)
      object:GetParticleSystem(-math.huge)
      object:HasParticleSystem()
      object:Update(dt)
      object:Update(-1e30)
    end)
  end
  for _, system in ipairs(keptSystems) do
    pcall(system.SetXY, system, 0, 0)
    pcall(function() system:GetParticleSystem():Fire() end)
  end
  if frames == 12 then
    for i = 1, 3 do
      s:DeleteObject("o" .. i)
    end
    keptObjects[4]:Destroy()
  elseif frames == 14 then
    s:ScreenDestroy()
    s:SetFadeSpeedMultiplier(1000)
  elseif frames == 16 then
    Attack.End()
  end
end

Attack.Start(function()
  local screen = Attack.Screen("CSparks")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  Attack.After(30, Attack.End)
end)
