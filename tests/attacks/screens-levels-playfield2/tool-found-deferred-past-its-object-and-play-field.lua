-- OnToolFound during the level's construction is deferred on the play
-- field's timer; before it fires, the object is renamed, moved to another
-- level's play field, deleted, and the play field itself taken off its
-- level, and its timer is cleared from inside the deferred call.

CToolFirst = Class()
function CToolFirst:init()
  local field = play_field
  for i = 1, 5 do
    local object = field:CreateObject("t" .. i, CreateAnimation("data/texture/ui/dialog.png", 0, 0, 8, 8, 1, 0),
      i, i, 1, 0, 1, 1)
    field:OnToolFound("tool", object)
    field:OnToolFound("tool", nil)
  end
  FIRST_FIELD = field
  field:GetObject("t1"):SetName("t2")
  field:DeleteObject("t3")
end
function CToolFirst:OnDefaultLoaded() end
function CToolFirst:OnDefaultDestroy() end
function CToolFirst:OnDefaultToolFound(object)
  Log("found " .. tostring(object and object:GetName()))
  FIRST_FIELD:GetTimer():Clear()
  FIRST_FIELD:OnToolFound("again", object)
  if object then FIRST_FIELD:DeleteObject(object:GetName()) end
end

CToolSecond = Class()
function CToolSecond:init()
  local field = play_field
  local moved = FIRST_FIELD:GetObject("t4")
  field:GetLevelScreen():RegisterGameObject(moved)
  moved:AttachTo(field)
  field:OnToolFound("x", moved)
  FIRST_FIELD:Detach()
  FIRST_FIELD:AttachTo(field)
end
function CToolSecond:OnDefaultLoaded() end
function CToolSecond:OnDefaultDestroy() end
function CToolSecond:OnDefaultToolFound(object)
  FIRST_FIELD:OnToolFound("x", object)
  FIRST_FIELD:Go()
end

Attack.Start(function()
  Attack.After(1, function()
    load_level("CToolFirst", Attack.EMPTY_FILE)
    load_level("CToolSecond", Attack.EMPTY_FILE)
  end)
  Attack.After(3, function()
    pcall(function() FIRST_FIELD:GetLevelScreen():DestroySelf() end)
  end)
  Attack.After(5, Attack.End)
end)
