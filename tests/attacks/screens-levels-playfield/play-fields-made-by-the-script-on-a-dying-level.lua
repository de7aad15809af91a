-- Play fields are made by the script for a level while that level ends:
-- from its OnDefaultDestroy, from its panel's OnDefaultBeforeDestroy and
-- from ScreenDidFinish; each makes objects that register with the dying
-- level, and is used in the frames after the level went.

CDyingLevel = Class()

local made = {}
local level

local function Opaque()
  return CreateAnimationByTextureName("data/texture/ui/dialog.png")
end

local function MakeField(tag)
  if not level then
    return
  end
  local ok, field = pcall(CPlayField, level)
  if ok and field then
    table.insert(made, field)
    pcall(field.CreateObject, field, tag, Opaque(), 0, 0, 1, 0, 1, 1)
    pcall(field.AttachTo, field, level)
    pcall(field.UpdateObjectUnderMouse, field)
  end
end

function CDyingLevel:init(name) end
function CDyingLevel:OnDefaultLoaded() end
function CDyingLevel:OnDefaultDestroy()
  MakeField("from-destroy")
end
function CDyingLevel:OnDefaultMouseMove(previous, now) end
function CDyingLevel:OnUpdateCursorOverObject(object) end
function CDyingLevel:OnDefaultUpdate(dt) end
function CDyingLevel:OnDefaultObjectMouseEnter(object)
  pcall(object.Destroy, object)
end
function CDyingLevel:OnDefaultObjectMouseLeave(object) end

local oldDidFinish = ScreenDidFinish
function ScreenDidFinish(screen)
  MakeField("from-finish")
  if oldDidFinish then
    oldDidFinish(screen)
  end
end

Attack.Start(function()
  load_level("CDyingLevel", Attack.EMPTY_FILE)
  level = GM:GetCurrentScreen()
  -- The panel's script object is the sample game's CPanel: give it a
  -- finalizing call of our own.
  local panelObject = level:GetPanel():GetAssociatedLuaObject()
  local before = panelObject.OnDefaultBeforeDestroy
  panelObject.OnDefaultBeforeDestroy = function(self)
    MakeField("from-panel")
    before(self)
  end
  Attack.After(2, function()
    level:DestroySelf()
  end)
  Attack.After(4, function()
    for i, field in ipairs(made) do
      pcall(field.CreateObject, field, "late" .. i, Opaque(), 0, 0, 1, 0, 1, 1)
      pcall(field.GetLevelScreen, field)
      pcall(field.Destroy, field)
    end
    Log("play fields made: " .. #made)
  end)
  Attack.After(6, Attack.End)
end)
