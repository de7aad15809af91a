-- With the object-under-mouse trace on and the developer console open,
-- objects whose names are a megabyte long, hold format directives, NUL
-- bytes and bytes of every value take turns under the mouse, each turn
-- writing enter and leave lines with those names to the console.

CTraceLevel = Class()

local names = {
  string.rep("W", 1024 * 1024),
  "%s%s%s%n%n%n%p%x%.999999f",
  "a\0b\0c",
  (function()
    local bytes = {}
    for i = 0, 255 do
      bytes[#bytes + 1] = string.char(i)
    end
    return table.concat(bytes)
  end)(),
  string.rep("\n", 5000),
}
local frames = 0
local enters, leaves = 0, 0

local function Opaque()
  return CreateAnimationByTextureName("data/texture/ui/dialog.png")
end

function CTraceLevel:init(name)
  for i, objectName in ipairs(names) do
    play_field:CreateObject(objectName, Opaque(), 600, 600, i, 0, 1, 1)
  end
end
function CTraceLevel:OnDefaultLoaded() end
function CTraceLevel:OnDefaultDestroy() end
function CTraceLevel:OnDefaultMouseMove(previous, now) end
function CTraceLevel:OnUpdateCursorOverObject(object) end
function CTraceLevel:OnDefaultObjectMouseEnter(object)
  enters = enters + 1
end
function CTraceLevel:OnDefaultObjectMouseLeave(object)
  leaves = leaves + 1
end

function CTraceLevel:OnDefaultUpdate(dt)
  frames = frames + 1
  for i, objectName in ipairs(names) do
    local object = play_field:GetObject(objectName)
    if object then
      if i == frames % #names + 1 then
        object:SetXY(0, 0)
        object:SetZ(frames)
      else
        object:SetXY(600, 600)
      end
    end
  end
  if frames == 3 then
    pcall(function() Console:SetVisible(true) end)
  end
  if frames == 25 then
    Log("enters: " .. enters .. ", leaves: " .. leaves)
    Attack.After(1, Attack.End)
  end
end

Attack.Start(function()
  CPlayField.SetTrackObjectUnderMouse(true)
  load_level("CTraceLevel", Attack.EMPTY_FILE)
end)
