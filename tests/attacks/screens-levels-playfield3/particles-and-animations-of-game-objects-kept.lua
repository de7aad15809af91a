-- Game objects' animations and particle systems are kept, swapped between
-- objects, deleted by odd indexes and used after their objects or the level
-- reset or deleted them.

local T = "data/texture/scenes/hall/teacup.png"
CPartLvl = Class()
function CPartLvl:init() end
function CPartLvl:OnDefaultLoaded() end

Attack.Start(function()
  load_level("CPartLvl", Attack.EMPTY_FILE)
  local f = play_field
  local objs, anims, systems = {}, {}, {}
  for i = 1, 6 do
    objs[i] = f:CreateObject("o" .. i, CreateAnimationByTextureName(T), i, i, 1, 0, 1, 1)
    anims[i] = objs[i]:GetAnimation()
    for j = 1, 10 do
      systems[#systems + 1] = objs[i]:AddParticleSystem("data/particles/sparkle.psi", "ParticleSparkle", j % 2 == 0)
    end
  end
  for i = 1, 6 do
    pcall(objs[i].SetAnimation, objs[i], anims[i % 6 + 1])
    objs[i]:SetAnimation(objs[i]:GetAnimation())
    for _, k in ipairs({ -1, 10, 1e10, -1e10, 0 / 0, math.huge, 0.5, 3 }) do
      pcall(objs[i].DeleteParticleSystem, objs[i], k)
      pcall(objs[i].GetParticleSystem, objs[i], k)
    end
  end
  pcall(systems[1].AttachTo, systems[1], objs[2])
  pcall(systems[2].Destroy, systems[2])
  objs[3]:ResetParticleSystem()
  Attack.After(1, function()
    for _, s in ipairs(systems) do pcall(function() s:GetParticleSystem():Fire() end) end
    f:DeleteObject("o1")
    objs[2]:Destroy()
    objs[4]:AttachTo(Attack.Screen("CPartScr"))
    f:GetLevelScreen():DestroySelf()
  end)
  Attack.After(2, function()
    for _, a in ipairs(anims) do pcall(function() a:Play() end) end
    for i = 1, 6 do pcall(function() objs[i]:SetAnimation(anims[i]) end); pcall(objs[i].ResetParticleSystem, objs[i]) end
    for _, s in ipairs(systems) do pcall(function() s:SetXY(1, 1) end) end
  end)
  Attack.After(4, Attack.End)
end)
CPartScr = Class(ScreenBase)
