-- OnToolFound during the level's own construction is put off to the play
-- field's timer; before the timer runs the object is deleted, the play
-- field's timer is cleared from a deferred call, the play field is moved and
-- the level ends. The deferred calls also report nil and foreign objects.

CToolLevel = Class()

local count = 0
local foreign

local function Opaque()
  return CreateAnimationByTextureName("data/texture/ui/dialog.png")
end

function CToolLevel:init(name)
  count = count + 1
  self.index = count
  local field = play_field
  self.field = field
  for i = 1, 5 do
    local object = field:CreateObject("t" .. i, Opaque(), 10 * i, 10, 1, 0, 1, 1)
    field:OnToolFound("Key", object)
    field:OnToolFound("", nil)
  end
  if foreign then
    pcall(field.OnToolFound, field, "Key", foreign)
  end
  field:DeleteObject("t1")
  field:GetObject("t2"):Destroy()
  field:RemoveObject("t3")
  if count % 2 == 0 then
    field:GetLevelScreen():DestroySelf()
  end
end

function CToolLevel:OnDefaultToolFound(object)
  local field = self.field
  pcall(field.GetTimer, field)
  field:GetTimer():Clear()
  field:OnToolFound("Key", object)
  if object then
    pcall(field.DeleteObject, field, object:GetName())
    pcall(object.Destroy, object)
  end
  if count < 6 then
    load_level("CToolLevel", Attack.EMPTY_FILE)
  end
end

function CToolLevel:OnDefaultLoaded() end
function CToolLevel:OnDefaultDestroy()
  self.field:OnToolFound("Key", self.field:GetObject("t4"))
end
function CToolLevel:OnDefaultMouseMove(previous, now) end
function CToolLevel:OnUpdateCursorOverObject(object) end
function CToolLevel:OnDefaultUpdate(dt) end
function CToolLevel:OnDefaultObjectMouseEnter(object) end
function CToolLevel:OnDefaultObjectMouseLeave(object) end

CForeign = Class(ScreenBase)

Attack.Start(function()
  local screen = Attack.Screen("CForeign")
  foreign = screen:CreateObject("foreign", Opaque(), 0, 0, 1, 0, 1, 1)
  load_level("CToolLevel", Attack.EMPTY_FILE)
  Attack.After(3, function()
    screen:Destroy()
  end)
  Attack.After(12, Attack.End)
end)
