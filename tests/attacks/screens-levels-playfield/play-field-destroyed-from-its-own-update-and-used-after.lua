-- The play field destroys itself from the level's update call and is then
-- used in the same call and the calls after it in that frame (cursor,
-- mouse, objects, its timer); a play field made by the script takes its
-- place, and the level is told to lose and gain the focus meanwhile.

CSelfEndLevel = Class()

local frames = 0
local oldFields = {}

local function Opaque()
  return CreateAnimationByTextureName("data/texture/ui/dialog.png")
end

function CSelfEndLevel:init(name) end
function CSelfEndLevel:OnDefaultLoaded()
  self.level = play_field:GetLevelScreen()
end
function CSelfEndLevel:OnDefaultDestroy() end
function CSelfEndLevel:OnDefaultObjectMouseEnter(object) end
function CSelfEndLevel:OnDefaultObjectMouseLeave(object)
  pcall(object.Destroy, object)
end

local function Poke(field)
  pcall(field.CreateObject, field, "poke" .. frames, Opaque(), 0, 0, 1, 0, 1, 1)
  pcall(field.UpdateObjectUnderMouse, field)
  pcall(field.Hint, field)
  pcall(field.SetTool, field, "Key")
  pcall(field.GetMaxObjectZ, field)
  pcall(field.DeleteObject, field, "poke" .. frames)
  pcall(function() TimerDoString("Log('field timer')", 0, field:GetTimer()) end)
end

function CSelfEndLevel:OnDefaultMouseMove(previous, now)
  for _, field in ipairs(oldFields) do
    Poke(field)
  end
end

function CSelfEndLevel:OnUpdateCursorOverObject(object)
  for _, field in ipairs(oldFields) do
    Poke(field)
  end
end

function CSelfEndLevel:OnDefaultUpdate(dt)
  frames = frames + 1
  local field = play_field
  if not field then
    return
  end
  field:CreateObject("o" .. frames, Opaque(), 0, 0, frames, 0, 1, 1)
  if frames % 2 == 0 then
    field:Destroy()
    table.insert(oldFields, field)
    Poke(field)
    GM:SetCurrentScreen(nil)
    GM:SetCurrentScreen(self.level)
    local fresh = CPlayField(self.level)
    fresh:AttachTo(self.level)
    fresh:CreateObject("fresh" .. frames, Opaque(), 0, 0, 1, 0, 1, 1)
  end
  if frames == 16 then
    Attack.After(2, Attack.End)
  end
end

Attack.Start(function()
  load_level("CSelfEndLevel", Attack.EMPTY_FILE)
end)
