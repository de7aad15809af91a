-- With the object-under-mouse trace on, hovered objects with format-like,
-- huge, empty and zero-byte names and NaN depths are entered, left, renamed
-- and removed from inside their own enter and leave calls.

local BG = "data/texture/scenes/hall/background.png"
CTrace = Class()
function CTrace:init() end
function CTrace:OnDefaultLoaded() end
local names = { "%s%s%s%n%n%n", string.rep("%x", 5000), "", "a\0b", string.rep("z", 200000), "\255\254" }
local n = 0
function CTrace:OnDefaultObjectMouseEnter(o)
  n = n + 1
  if n > 200 then return end
  local f = play_field
  local name = o:GetName()
  o:SetName(names[n % #names + 1])
  f:RemoveObject(name)
  f:CreateObject(names[(n + 1) % #names + 1], CreateAnimationByTextureName(BG), 0, 0, 0 / 0, 0, 1, 1)
  f:UpdateObjectUnderMouse()
end
function CTrace:OnDefaultObjectMouseLeave(o)
  local f = play_field
  f:DeleteObject(o:GetName())
  f:CreateObject(o:GetName(), CreateAnimationByTextureName(BG), 0, 0, math.huge, 0, 1, 1)
  f:UpdateObjectUnderMouse()
end

Attack.Start(function()
  CPlayField.SetTrackObjectUnderMouse(true)
  load_level("CTrace", Attack.EMPTY_FILE)
  for i, name in ipairs(names) do
    play_field:CreateObject(name, CreateAnimationByTextureName(BG), 0, 0, i, 0, 1, 1)
  end
  Attack.After(4, Attack.End)
end)
