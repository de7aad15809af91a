-- The object under the mouse is destroyed directly (not through the play
-- field): the play field calls its leave at once, from inside the destroy,
-- and that leave destroys the play field, ends the level, deletes every
-- object, destroys the same object again, and makes and hovers new objects
-- on the dying play field.

CDirectLevel = Class()

local frames = 0
local hovered
local keep = {}

local function Opaque()
  return CreateAnimationByTextureName("data/texture/ui/dialog.png")
end

function CDirectLevel:init(name) end
function CDirectLevel:OnDefaultLoaded()
  self.field = play_field
  self.level = play_field:GetLevelScreen()
  for i = 1, 5 do
    play_field:CreateObject("o" .. i, Opaque(), 0, 0, i, 0, 1, 1)
  end
end
function CDirectLevel:OnDefaultDestroy() end
function CDirectLevel:OnDefaultMouseMove(previous, now) end
function CDirectLevel:OnUpdateCursorOverObject(object) end

function CDirectLevel:OnDefaultObjectMouseEnter(object)
  hovered = object
end

function CDirectLevel:OnDefaultObjectMouseLeave(object)
  local field = self.field
  table.insert(keep, object)
  pcall(field.Destroy, field)
  pcall(self.level.DestroySelf, self.level)
  for _, name in ipairs({ "o1", "o2", "o3", "o4", "o5", object:GetName() }) do
    pcall(field.DeleteObject, field, name)
  end
  pcall(object.Destroy, object)
  for i = 1, 3 do
    local made = field:CreateObject("late" .. #keep .. "." .. i, Opaque(), 0, 0, 10 + i, 0, 1, 1)
    table.insert(keep, made)
  end
  pcall(field.UpdateObjectUnderMouse, field)
  pcall(field.Go, field)
end

function CDirectLevel:OnDefaultUpdate(dt)
  frames = frames + 1
  if hovered and frames % 3 == 0 then
    local object = hovered
    hovered = nil
    object:Destroy()
    pcall(object.Destroy, object)
    load_level("CDirectLevel", Attack.EMPTY_FILE)
  end
end

Attack.Start(function()
  load_level("CDirectLevel", Attack.EMPTY_FILE)
  Attack.After(25, function()
    for _, object in ipairs(keep) do
      pcall(object.SetXY, object, 1, 1)
      pcall(object.Destroy, object)
    end
  end)
  Attack.After(27, Attack.End)
end)
