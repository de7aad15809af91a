-- attack: app.ini ScriptTimeLimit=2
-- The play field's children are destroyed in one call; the leave call of
-- the hovered one attaches a new object under the mouse and settles the
-- mouse again, so that the walk over the children always finds one more.
-- The time budget must end the script's part, and the walk must end too.

CEndlessLevel = Class()

local made = 0

local function Opaque()
  return CreateAnimationByTextureName("data/texture/ui/dialog.png")
end

function CEndlessLevel:init(name) end
function CEndlessLevel:OnDefaultLoaded() end
function CEndlessLevel:OnDefaultDestroy() end
function CEndlessLevel:OnDefaultMouseMove(previous, now) end
function CEndlessLevel:OnUpdateCursorOverObject(object) end
function CEndlessLevel:OnDefaultUpdate(dt) end
function CEndlessLevel:OnDefaultObjectMouseEnter(object) end

function CEndlessLevel:OnDefaultObjectMouseLeave(object)
  made = made + 1
  play_field:CreateObject("next" .. made, Opaque(), 0, 0, 5, 0, 1, 1)
  play_field:UpdateObjectUnderMouse()
end

Attack.Start(function()
  load_level("CEndlessLevel", Attack.EMPTY_FILE)
  play_field:CreateObject("first", Opaque(), 0, 0, 5, 0, 1, 1)
  Attack.After(3, function()
    play_field:DestroyChildren()
  end)
  Attack.After(5, function()
    Log("objects made by leave calls: " .. made)
    play_field:DestroyChildren()
  end)
  Attack.After(7, Attack.End)
end)
