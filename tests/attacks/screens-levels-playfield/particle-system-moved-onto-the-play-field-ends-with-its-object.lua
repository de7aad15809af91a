-- attack: time-limit 40
-- A game object's particle system is moved onto the play field and made the
-- parent of the object under the mouse. When its game object is deleted the
-- engine, in its own sweep, destroys the particle system and walks its
-- children; each hovered child's leave call (a short call of its own) puts a
-- new object under the mouse below the same particle system, so the walk
-- never ends.

CSparkLevel = Class()

local sparks
local made = 0

local function Opaque()
  return CreateAnimationByTextureName("data/texture/ui/dialog.png")
end

function CSparkLevel:init(name) end
function CSparkLevel:OnDefaultLoaded() end
function CSparkLevel:OnDefaultDestroy() end
function CSparkLevel:OnDefaultMouseMove(previous, now) end
function CSparkLevel:OnUpdateCursorOverObject(object) end
function CSparkLevel:OnDefaultUpdate(dt) end
function CSparkLevel:OnDefaultObjectMouseEnter(object) end

function CSparkLevel:OnDefaultObjectMouseLeave(object)
  made = made + 1
  local field = play_field
  local next = field:CreateObject("next" .. made, Opaque(), 0, 0, 10, 0, 1, 1)
  field:UpdateObjectUnderMouse()
  next:AttachTo(sparks)
end

Attack.Start(function()
  load_level("CSparkLevel", Attack.EMPTY_FILE)
  local owner = play_field:CreateObject("owner", Opaque(), 700, 500, 1, 0, 1, 1)
  sparks = owner:AddParticleSystem("data/particles/sparkle.psi", "ParticleSparkle", false)
  sparks:AttachTo(play_field)
  sparks:SetXY(0, 0)
  local first = play_field:CreateObject("first", Opaque(), 0, 0, 10, 0, 1, 1)
  first:AttachTo(sparks)
  Attack.After(3, function()
    play_field:DeleteObject("owner")
  end)
  Attack.After(8, function()
    Log("objects made by leave calls: " .. made)
    Attack.End()
  end)
end)
