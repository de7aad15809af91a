-- A play field object's particle systems are re-attached to other objects
-- and screens, destroyed on their own, deleted by stale indices, and
-- outlive their object; the object is deleted, reset and its level
-- destroyed while they wander over its frame.

CSparks = Class()
function CSparks:init() end
function CSparks:OnDefaultLoaded() end
function CSparks:OnDefaultDestroy() end

Attack.Start(function()
  Attack.After(1, function()
    load_level("CSparks", Attack.EMPTY_FILE)
    local field = play_field
    A = field:CreateObject("a", CreateAnimation("data/texture/ui/dialog.png", 0, 0, 16, 16, 1, 0), 100, 100, 1, 0, 1, 1)
    B = field:CreateObject("b", CreateAnimation("data/texture/ui/dialog.png", 0, 0, 16, 16, 1, 0), 200, 100, 1, 0, 1, 1)
    SYSTEMS = {}
    for i = 1, 6 do
      SYSTEMS[i] = A:AddParticleSystem("data/particles/sparkle.psi", "ParticleSparkle", true)
    end
    SYSTEMS[1]:AttachTo(B)
    SYSTEMS[2]:Destroy()
    SYSTEMS[3]:AttachTo(GM:GetCurrentScreen())
    B:AttachTo(A)
    A:DeleteParticleSystem(1)
    A:DeleteParticleSystem(-1)
    A:DeleteParticleSystem(99)
    pcall(A.GetParticleSystem, A, 2 ^ 40)
  end)
  Attack.After(2, function()
    play_field:DeleteObject("a")
    for _, s in ipairs(SYSTEMS) do pcall(function() s:SetXY(1, 1); s:GetParticleSystem():Fire() end) end
    pcall(A.ResetParticleSystem, A)
    pcall(A.AddParticleSystem, A, "data/particles/sparkle.psi", "ParticleSparkle", true)
  end)
  Attack.After(3, function()
    for _, s in ipairs(SYSTEMS) do pcall(function() s:GetParticleSystem():Fire() end) end
    for i = 0, 3 do pcall(B.DeleteParticleSystem, B, i) end
    GM:GetCurrentScreen():DestroySelf()
  end)
  Attack.After(5, Attack.End)
end)
