-- attack: app.ini ScriptTimeLimit=2
-- The game's end is asked for from the play field's enter, leave and update
-- calls, and the calls then go on: objects are deleted and made (which nests
-- enter and leave calls), the level ends and a new one loads, the play field
-- is destroyed, before the end comes; at the end every level's
-- OnDefaultDestroy does it all once more.

CEndLevel = Class()

local asked = 0
local depth = 0

local function Opaque()
  return CreateAnimationByTextureName("data/texture/ui/dialog.png")
end

local function EndAndGoOn(field, name)
  asked = asked + 1
  APP:PerformExit()
  if depth > 6 or asked > 400 then
    return
  end
  depth = depth + 1
  pcall(function()
    pcall(field.DeleteObject, field, name)
    pcall(field.CreateObject, field, name .. asked, Opaque(), 0, 0, 2, 0, 1, 1)
    pcall(field.UpdateObjectUnderMouse, field)
    local level = field:GetLevelScreen()
    if level then
      level:DestroySelf()
    end
    pcall(load_level, "CEndLevel", Attack.EMPTY_FILE)
    APP:PerformExit()
  end)
  depth = depth - 1
end

function CEndLevel:init(name)
  self.field = play_field
  play_field:CreateObject("o", Opaque(), 0, 0, 1, 0, 1, 1)
end
function CEndLevel:OnDefaultLoaded() end
function CEndLevel:OnDefaultDestroy()
  EndAndGoOn(self.field, "destroy")
end
function CEndLevel:OnDefaultMouseMove(previous, now) end
function CEndLevel:OnUpdateCursorOverObject(object) end
function CEndLevel:OnDefaultUpdate(dt)
  EndAndGoOn(self.field, "update")
  pcall(self.field.Destroy, self.field)
end
function CEndLevel:OnDefaultObjectMouseEnter(object)
  EndAndGoOn(self.field, object:GetName())
end
function CEndLevel:OnDefaultObjectMouseLeave(object)
  EndAndGoOn(self.field, object:GetName())
end

Attack.Start(function()
  load_level("CEndLevel", Attack.EMPTY_FILE)
  KEPT_COUNT = setmetatable({}, { __gc = function() io.stderr:write("ends asked: " .. asked .. "\n") end })
end)
