-- One game object is passed around: from a play field into a scripted
-- screen's table, into the level's own table, attached under other objects
-- and other screens, registered twice, unregistered with nil, removed and
-- deleted through each holder, while the play field still names it; the
-- holders then end in turn.

CPassLevel = Class()
CPassScreen = Class(ScreenBase)

local function Opaque()
  return CreateAnimationByTextureName("data/texture/ui/dialog.png")
end

function CPassLevel:init(name) end
function CPassLevel:OnDefaultLoaded() end
function CPassLevel:OnDefaultDestroy() end
function CPassLevel:OnDefaultMouseMove(previous, now) end
function CPassLevel:OnUpdateCursorOverObject(object) end
function CPassLevel:OnDefaultUpdate(dt) end
function CPassLevel:OnDefaultObjectMouseEnter(object) end
function CPassLevel:OnDefaultObjectMouseLeave(object)
  pcall(object.AttachTo, object, play_field)
end

Attack.Start(function()
  load_level("CPassLevel", Attack.EMPTY_FILE)
  local level = GM:GetCurrentScreen()
  local field = play_field
  local a = Attack.Screen("CPassScreen")
  local b = Attack.Screen("CPassScreen")
  local objects = {}
  for i = 1, 6 do
    objects[i] = field:CreateObject("p" .. i, Opaque(), 0, 0, i, 0, 1, 1)
  end
  Attack.After(2, function()
    a:RegisterGameObject(objects[1])
    a:RegisterGameObject(objects[1])
    level:RegisterGameObject(objects[1])
    b:RegisterGameObject(objects[1])
    pcall(b.UnregisterGameObject, b, nil)
    pcall(b.RegisterGameObject, b, nil)
    objects[2]:AttachTo(objects[3])
    objects[3]:AttachTo(a)
    a:RegisterGameObject(objects[4])
    level:RemoveObject("p4")
    a:DeleteObject("p4")
    field:RemoveObject("p5")
    b:RegisterGameObject(objects[5])
    objects[6]:AttachTo(objects[5])
  end)
  Attack.After(4, function()
    a:ScreenDestroy()
    a:SetFadeSpeedMultiplier(1000)
    field:DeleteObject("p1")
    b:DeleteObject("p1")
    level:DeleteObject("p2")
  end)
  Attack.After(6, function()
    level:DestroySelf()
    b:RegisterGameObject(objects[6])
    for _, object in ipairs(objects) do
      pcall(b.RegisterGameObject, b, object)
      pcall(field.CreateObject, field, "again", Opaque(), 0, 0, 1, 0, 1, 1)
    end
  end)
  Attack.After(8, function()
    b:Destroy()
    for _, object in ipairs(objects) do
      pcall(object.SetXY, object, 0, 0)
    end
  end)
  Attack.After(10, Attack.End)
end)
