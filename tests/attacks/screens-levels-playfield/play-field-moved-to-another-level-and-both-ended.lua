-- Level A's play field is moved under level B, whose own play field is
-- moved under A; objects are made on both, each level ends in turn, and the
-- play fields go on running (calling a level that is gone) until the end.

CSwapFieldLevel = Class()

local calls = 0

local function Opaque()
  return CreateAnimationByTextureName("data/texture/ui/dialog.png")
end

function CSwapFieldLevel:init(name)
  self.field = play_field
end
function CSwapFieldLevel:OnDefaultLoaded() end
function CSwapFieldLevel:OnDefaultDestroy()
  pcall(self.field.CreateObject, self.field, "at-destroy", Opaque(), 0, 0, 1, 0, 1, 1)
  pcall(self.field.UpdateObjectUnderMouse, self.field)
end
function CSwapFieldLevel:OnDefaultMouseMove(previous, now)
  calls = calls + 1
end
function CSwapFieldLevel:OnUpdateCursorOverObject(object) end
function CSwapFieldLevel:OnDefaultUpdate(dt) end
function CSwapFieldLevel:OnDefaultObjectMouseEnter(object) end
function CSwapFieldLevel:OnDefaultObjectMouseLeave(object) end

Attack.Start(function()
  load_level("CSwapFieldLevel", Attack.EMPTY_FILE)
  local a, fieldA = GM:GetCurrentScreen(), play_field
  load_level("CSwapFieldLevel", Attack.EMPTY_FILE)
  local b, fieldB = GM:GetCurrentScreen(), play_field
  fieldA:AttachTo(b)
  fieldB:AttachTo(a)
  fieldA:CreateObject("a1", Opaque(), 0, 0, 1, 0, 1, 1)
  fieldB:CreateObject("b1", Opaque(), 0, 0, 1, 0, 1, 1)
  Attack.After(2, function()
    a:DestroySelf()
    fieldA:CreateObject("a2", Opaque(), 0, 0, 2, 0, 1, 1)
    fieldB:CreateObject("b2", Opaque(), 0, 0, 2, 0, 1, 1)
  end)
  Attack.After(4, function()
    pcall(fieldB.CreateObject, fieldB, "b3", Opaque(), 0, 0, 3, 0, 1, 1)
    fieldA:CreateObject("a3", Opaque(), 0, 0, 3, 0, 1, 1)
    pcall(fieldA.GetLevelScreen, fieldA)
    b:DestroySelf()
  end)
  Attack.After(6, function()
    pcall(fieldA.CreateObject, fieldA, "a4", Opaque(), 0, 0, 4, 0, 1, 1)
    Log("mouse calls: " .. calls)
  end)
  Attack.After(8, Attack.End)
end)
