-- With the play field's hover trace on, objects under the mouse are
-- renamed to huge and odd names, deleted and moved to another play field
-- from the enter and leave handlers, and the level is destroyed while the
-- trace is being written.

CTrace = Class()
local calls = 0
local function Cover(field, name, z)
  return field:CreateObject(name, CreateAnimation("data/texture/menu/background.png", 0, 0, 1024, 768, 1, 0),
    -10, -10, z, 0, 4, 4)
end
function CTrace:init()
  self.field = play_field
  for i = 1, 5 do Cover(self.field, "t" .. i, i) end
end
function CTrace:OnDefaultLoaded() end
function CTrace:OnDefaultDestroy() end
function CTrace:OnDefaultObjectMouseEnter(object)
  calls = calls + 1
  if calls > 40 then return end
  object:SetName(string.rep("\0%s\255", 20000) .. calls)
  object:SetZ(0 / 0)
  self.field:UpdateObjectUnderMouse()
  if OTHER_FIELD then OTHER_FIELD:GetLevelScreen():RegisterGameObject(object); object:AttachTo(OTHER_FIELD) end
end
function CTrace:OnDefaultObjectMouseLeave(object)
  calls = calls + 1
  if calls > 40 then return end
  object:SetName("")
  self.field:DeleteObject("")
  Cover(self.field, "n" .. calls, 100 + calls)
  if calls > 30 then self.field:GetLevelScreen():DestroySelf() end
end
function CTrace:OnUpdateCursorOverObject(object)
  if object then
    for other in self.field:GetObjects() do
      if other ~= object then other:SetScrZ(1e9) end
    end
  end
end

Attack.Start(function()
  Attack.After(1, function()
    CPlayField.SetTrackObjectUnderMouse(true)
    load_level("CTrace", Attack.EMPTY_FILE)
    OTHER_FIELD = play_field
    load_level("CTrace", Attack.EMPTY_FILE)
  end)
  Attack.After(8, function()
    Log("calls " .. calls)
    Attack.End()
  end)
end)
