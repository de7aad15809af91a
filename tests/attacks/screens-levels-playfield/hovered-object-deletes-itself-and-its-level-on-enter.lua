-- attack: app.ini ScriptTimeLimit=3
-- The object under the mouse deletes itself from its own enter call, puts a
-- new object of the same name under the mouse and settles the mouse again
-- (so enter calls nest), ends its level twice and loads another one from the
-- same call; the old objects, play fields and levels are used afterwards.

CEnterLevel = Class()

local rounds = 0
local kept = {}

local function Opaque()
  return CreateAnimationByTextureName("data/texture/ui/dialog.png")
end

function CEnterLevel:init(name)
  self.name = name
end

function CEnterLevel:OnDefaultLoaded()
  self.field = play_field
  self.level = play_field:GetLevelScreen()
  play_field:CreateObject("hover", Opaque(), 0, 0, 5, 0, 1, 1)
end

function CEnterLevel:OnDefaultDestroy()
  for _, old in ipairs(kept) do
    pcall(old.SetXY, old, 0, 0)
  end
end

function CEnterLevel:OnDefaultMouseMove(previous, now) end
function CEnterLevel:OnDefaultUpdate(dt) end

function CEnterLevel:OnUpdateCursorOverObject(object)
  if object then
    pcall(object.GetName, object)
  end
end

function CEnterLevel:OnDefaultObjectMouseLeave(object)
  pcall(self.field.DeleteObject, self.field, "hover")
  pcall(object.Destroy, object)
end

function CEnterLevel:OnDefaultObjectMouseEnter(object)
  rounds = rounds + 1
  table.insert(kept, object)
  local field = self.field
  field:DeleteObject(object:GetName())
  pcall(object.SetXY, object, 0, 0)
  field:CreateObject("hover", Opaque(), 0, 0, 5, 0, 1, 1)
  if rounds >= 12 then
    if rounds == 12 then
      Attack.After(3, Attack.End)
    end
    return
  end
  field:UpdateObjectUnderMouse()
  pcall(self.level.DestroySelf, self.level)
  pcall(self.level.DestroySelf, self.level)
  load_level("CEnterLevel", Attack.EMPTY_FILE)
  for i, old in ipairs(kept) do
    pcall(old.SetXY, old, 0, 0)
    pcall(field.CreateObject, field, "late" .. rounds .. "." .. i, Opaque(), 0, 0, 1, 0, 1, 1)
    pcall(field.UpdateObjectUnderMouse, field)
  end
end

Attack.Start(function()
  load_level("CEnterLevel", Attack.EMPTY_FILE)
end)
