-- A running particle system's direction is set to NaN and infinities from
-- the script, and its entity turned by huge angles and scaled to extremes.

CPart = Class(ScreenBase)
local frames = 0
local systems = {}
local values = { 0/0, 1/0, -1/0, 3.4e38, -3.4e38, 1e300 }
function CPart:Update(dt)
  frames = frames + 1
  for i, p in ipairs(systems) do
    local v = values[(frames + i) % #values + 1]
    pcall(function() p:GetParticleSystem().info.fDirection = v end)
    pcall(p.SetAngle, p, v)
    pcall(p.SetScale, p, values[(frames * i) % #values + 1])
    pcall(p.SetXY, p, v, -v)
    pcall(p.SetOpacity, p, v)
  end
  if frames == 12 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local s = Attack.Screen("CPart")
  for i = 1, 4 do
    local p = CreateParticleSystemEntity("data/particles/sparkle.psi", "ParticleSparkle")
    p:AttachTo(s)
    p:AffectedByEntityAngle(i % 2 == 0)
    p:AffectedByOpacity(i > 2)
    p:SetGeneration(true)
    table.insert(systems, p)
  end
  s:ScreenShow()
  GM:SetCurrentScreen(s)
end)
