-- The level's mouse-move call runs the play field's object-under-mouse step
-- again from inside itself, deleting and re-creating the hovered object each time.

local BG = "data/texture/scenes/hall/background.png"
CReMove = Class()
local depth, calls = 0, 0
function CReMove:init() end
function CReMove:OnDefaultLoaded() end
function CReMove:OnDefaultMouseMove(old, now)
  calls = calls + 1
  if calls > 5000 then return end
  depth = depth + 1
  local f = play_field
  if f:HasObject("a") then f:DeleteObject("a") end
  f:CreateObject("a", CreateAnimationByTextureName(BG), 0, 0, 1, 0, 1, 1)
  f:UpdateObjectUnderMouse()
  depth = depth - 1
end
function CReMove:OnDefaultObjectMouseEnter(o) play_field:RemoveObject(o:GetName()) end
function CReMove:OnDefaultObjectMouseLeave(o) play_field:UpdateObjectUnderMouse() end

Attack.Start(function()
  load_level("CReMove", Attack.EMPTY_FILE)
  Attack.After(4, Attack.End)
end)
