-- Objects that cover the whole screen, so that one is under the mouse
-- wherever it is. The level's enter, leave, update, cursor and mouse-move
-- callbacks delete the hovered object, the next one, the play field and
-- the level, and settle the object under the mouse again from inside them.

CHover = Class()
local log = {}
local step = 0
local function Cover(field, name, z)
  return field:CreateObject(name, CreateAnimation("data/texture/menu/background.png", 0, 0, 1024, 768, 1, 0),
    -10, -10, z, 0, 4, 4)
end
function CHover:init()
  self.field = play_field
  self.level = play_field:GetLevelScreen()
  for i = 1, 6 do Cover(self.field, "c" .. i, i) end
end
function CHover:OnDefaultLoaded() end
function CHover:OnDefaultMouseMove(a, b)
  step = step + 1
  if step == 3 then self.field:UpdateObjectUnderMouse() end
end
function CHover:OnDefaultObjectMouseEnter(object)
  table.insert(log, "enter " .. object:GetName())
  self.field:DeleteObject(object:GetName())
  self.field:UpdateObjectUnderMouse()
  local top = self.field:GetObjectUnderMouse()
  if top then self.field:RemoveObject(top:GetName()) end
end
function CHover:OnDefaultObjectMouseLeave(object)
  table.insert(log, "leave " .. object:GetName())
  self.field:DeleteObject(object:GetName())
  Cover(self.field, object:GetName(), 10)
  self.field:UpdateObjectUnderMouse()
end
function CHover:OnUpdateCursorOverObject(object)
  if object and step > 6 then
    self.level:DestroySelf()
    self.field:Destroy()
  end
end
function CHover:OnDefaultUpdate(dt)
  if step == 5 then
    for object in self.field:GetObjects() do
      object:Destroy()
    end
    Cover(self.field, "again", 20)
    self.field:UpdateObjectUnderMouse()
  end
end
function CHover:OnDefaultDestroy()
  pcall(function() self.field:UpdateObjectUnderMouse() end)
end

Attack.Start(function()
  local x, y = GetMousePos().x, GetMousePos().y
  Log("mouse at " .. x .. " " .. y)
  Attack.After(1, function()
    load_level("CHover", Attack.EMPTY_FILE)
  end)
  Attack.After(12, function()
    Log(table.concat(log, ", "))
    Attack.End()
  end)
end)
