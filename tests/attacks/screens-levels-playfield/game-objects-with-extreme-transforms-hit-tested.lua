-- Game objects with NaN, infinite, zero, negative and huge positions,
-- scales, angles, depths and opacities stand under the mouse, are searched
-- by the play field every frame and by FindObjectByPos at odd points, and
-- every pair is tested with IsIntersect at odd thresholds.

CWildLevel = Class()

local nan, inf = 0 / 0, math.huge
local values = { 0, -0.0, nan, inf, -inf, 1e38, -1e38, 1e-38, 3, -3 }
local objects = {}
local frames = 0

function CWildLevel:init(name) end
function CWildLevel:OnDefaultLoaded() end
function CWildLevel:OnDefaultDestroy() end
function CWildLevel:OnDefaultMouseMove(previous, now) end
function CWildLevel:OnUpdateCursorOverObject(object) end
function CWildLevel:OnDefaultObjectMouseEnter(object) end
function CWildLevel:OnDefaultObjectMouseLeave(object) end

function CWildLevel:OnDefaultUpdate(dt)
  frames = frames + 1
  local field = play_field
  for i, object in ipairs(objects) do
    local v = values[(i + frames) % #values + 1]
    local w = values[(i * 3 + frames) % #values + 1]
    pcall(object.SetXY, object, v, w)
    pcall(object.SetScaleX, object, w)
    pcall(object.SetScaleY, object, v)
    pcall(object.SetAngle, object, v)
    pcall(object.SetZ, object, w)
    pcall(object.SetOpacity, object, v)
  end
  for _, p in ipairs({ Vector(0, 0), Vector(nan, nan), Vector(inf, -inf), Vector(1e38, 1e38) }) do
    pcall(field.FindObjectByPos, field, p)
  end
  pcall(field.GetMaxObjectZ, field)
  for i = 1, #objects do
    for j = 1, #objects do
      for _, threshold in ipairs({ -1, 0, 255, 2 ^ 31, -(2 ^ 31), 1e30, nan }) do
        pcall(IsIntersect, objects[i], objects[j], threshold)
      end
    end
  end
  if frames == 12 then
    Attack.After(1, Attack.End)
  end
end

Attack.Start(function()
  load_level("CWildLevel", Attack.EMPTY_FILE)
  local textures = { "data/texture/ui/dialog.png", "data/texture/ui/slot.png", "data/texture/ui/veil.png",
                     "data/texture/none.png" }
  for i = 1, 12 do
    local animation = CreateAnimationByTextureName(textures[i % #textures + 1])
    local v = values[i % #values + 1]
    pcall(animation.SetHotSpot, animation, v, -v)
    if i % 3 == 0 then
      pcall(animation.SetTextureRect, animation, v, v, 1e9, -5)
    end
    if i % 4 == 0 then
      pcall(animation.SetFlip, animation, true, true, true)
    end
    local object = play_field:CreateObject("wild" .. i, animation, 0, 0, i, v, v, values[(i + 2) % #values + 1])
    table.insert(objects, object)
  end
end)
