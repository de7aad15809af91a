-- attack: time-limit 40
-- A screen stands on the play field and holds play-field objects. When its
-- fade-out ends the engine itself destroys it and walks its children; each
-- hovered child's leave call (a short call of its own) makes a new object
-- under the mouse and hangs it below the same screen, so the walk always
-- finds one more child and the frame never ends.

CHolderLevel = Class()
CHolder = Class(ScreenBase)

local holder
local made = 0

local function Opaque()
  return CreateAnimationByTextureName("data/texture/ui/dialog.png")
end

function CHolderLevel:init(name) end
function CHolderLevel:OnDefaultLoaded() end
function CHolderLevel:OnDefaultDestroy() end
function CHolderLevel:OnDefaultMouseMove(previous, now) end
function CHolderLevel:OnUpdateCursorOverObject(object) end
function CHolderLevel:OnDefaultUpdate(dt) end
function CHolderLevel:OnDefaultObjectMouseEnter(object) end

function CHolderLevel:OnDefaultObjectMouseLeave(object)
  made = made + 1
  local field = play_field
  local next = field:CreateObject("next" .. made, Opaque(), 0, 0, 10, 0, 1, 1)
  field:UpdateObjectUnderMouse()
  next:AttachTo(holder)
end

Attack.Start(function()
  load_level("CHolderLevel", Attack.EMPTY_FILE)
  holder = Attack.Screen("CHolder")
  holder:AttachTo(play_field)
  local first = play_field:CreateObject("first", Opaque(), 0, 0, 10, 0, 1, 1)
  first:AttachTo(holder)
  Attack.After(3, function()
    holder:SetFadeSpeedMultiplier(1000000)
    holder:ScreenDestroy()
  end)
  Attack.After(8, function()
    Log("objects made by leave calls: " .. made)
    Attack.End()
  end)
end)
