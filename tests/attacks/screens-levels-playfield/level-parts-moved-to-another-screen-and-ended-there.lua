-- A level's panel, inventory, meta-inventory and play field are moved under
-- a plain screen; the level then ends, and the screen they went to ends
-- later, while the parts keep objects under the mouse that the play field
-- asks about every frame; the parts are also made current and refocused.

CMovedLevel = Class()
CHolder = Class(ScreenBase)

local frames = 0
local parts = {}

local function Opaque()
  return CreateAnimationByTextureName("data/texture/ui/dialog.png")
end

function CMovedLevel:init(name) end
function CMovedLevel:OnDefaultLoaded() end
function CMovedLevel:OnDefaultDestroy()
  for _, part in ipairs(parts) do
    pcall(GM.SetCurrentScreen, GM, part)
  end
end
function CMovedLevel:OnDefaultMouseMove(previous, now) end
function CMovedLevel:OnUpdateCursorOverObject(object) end
function CMovedLevel:OnDefaultUpdate(dt) end
function CMovedLevel:OnDefaultObjectMouseEnter(object) end
function CMovedLevel:OnDefaultObjectMouseLeave(object) end

Attack.Start(function()
  load_level("CMovedLevel", Attack.EMPTY_FILE)
  local level = GM:GetCurrentScreen()
  local field = play_field
  field:CreateObject("scene", Opaque(), 0, 0, 1, 0, 1, 1)
  local holder = Attack.Screen("CHolder")
  holder:ScreenShow()
  parts = { level:GetPanel(), level:GetInventory(), level:GetMetaInventory() }
  for _, part in ipairs(parts) do
    part:CreateObject("blocker", Opaque(), 0, 0, 50, 0, 1, 1)
    part:AttachTo(holder)
  end
  field:AttachTo(holder)
  Attack.After(2, function()
    GM:SetCurrentScreen(holder)
    GM:SetCurrentScreen(level)
    level:DestroySelf()
    for _, part in ipairs(parts) do
      pcall(GM.SetCurrentScreen, GM, part)
    end
  end)
  Attack.After(4, function()
    pcall(field.CreateObject, field, "late", Opaque(), 0, 0, 1, 0, 1, 1)
    holder:ScreenDestroy()
    holder:SetFadeSpeedMultiplier(1000)
  end)
  Attack.After(6, function()
    pcall(level.GetPanel, level)
    for _, part in ipairs(parts) do
      pcall(part.CreateObject, part, "gone", Opaque(), 0, 0, 1, 0, 1, 1)
    end
    pcall(field.UpdateObjectUnderMouse, field)
  end)
  Attack.After(8, Attack.End)
end)
