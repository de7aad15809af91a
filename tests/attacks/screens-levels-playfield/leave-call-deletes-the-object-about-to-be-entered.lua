-- Two objects take turns under the mouse. The leave call of the one going
-- deletes the one coming, makes a new one in its place, removes itself
-- twice, moves itself into a scripted screen's table and destroys itself
-- there: the engine's enter call that follows must find its object gone.

CSwapLevel = Class()
CSideScreen = Class(ScreenBase)

local frames = 0
local side

local function Opaque()
  return CreateAnimationByTextureName("data/texture/ui/dialog.png")
end

function CSwapLevel:init(name) end
function CSwapLevel:OnDefaultLoaded() end
function CSwapLevel:OnDefaultDestroy() end
function CSwapLevel:OnDefaultMouseMove(previous, now) end
function CSwapLevel:OnUpdateCursorOverObject(object) end
function CSwapLevel:OnDefaultObjectMouseEnter(object)
  pcall(object.SetOpacity, object, 0.5)
end

function CSwapLevel:OnDefaultObjectMouseLeave(object)
  local field = play_field
  local name = object:GetName()
  local other = name == "A" and "B" or "A"
  field:DeleteObject(other)
  field:CreateObject(other, Opaque(), 0, 0, 5, 0, 1, 1)
  field:RemoveObject(name)
  field:RemoveObject(name)
  if side then
    pcall(side.RegisterGameObject, side, object)
    pcall(side.DeleteObject, side, name)
  end
  object:Destroy()
  pcall(field.UpdateObjectUnderMouse, field)
end

function CSwapLevel:OnDefaultUpdate(dt)
  frames = frames + 1
  local field = play_field
  for _, name in ipairs({ "A", "B" }) do
    if not field:HasObject(name) then
      field:CreateObject(name, Opaque(), 500, 500, 5, 0, 1, 1)
    end
  end
  local a, b = field:GetObject("A"), field:GetObject("B")
  if frames % 2 == 0 then
    a:SetXY(0, 0)
    b:SetXY(600, 600)
  else
    a:SetXY(600, 600)
    b:SetXY(0, 0)
  end
  if frames == 30 then
    Attack.After(2, Attack.End)
  end
end

Attack.Start(function()
  side = Attack.Screen("CSideScreen")
  load_level("CSwapLevel", Attack.EMPTY_FILE)
end)
