-- The parts of a live level are destroyed one by one (panel, inventory,
-- meta-inventory, play field) by every way there is, and the level loses
-- and gains the focus in between, which stops and restarts those parts;
-- its buttons are pressed and its own screens keep objects under the mouse.

CPartsLevel = Class()
COther = Class(ScreenBase)

local frames = 0

local function Opaque()
  return CreateAnimationByTextureName("data/texture/ui/dialog.png")
end

function CPartsLevel:init(name) end
function CPartsLevel:OnDefaultLoaded() end
function CPartsLevel:OnDefaultDestroy() end
function CPartsLevel:OnDefaultMouseMove(previous, now) end
function CPartsLevel:OnUpdateCursorOverObject(object) end
function CPartsLevel:OnDefaultObjectMouseEnter(object) end
function CPartsLevel:OnDefaultObjectMouseLeave(object) end
function CPartsLevel:OnDefaultButtonPress(name)
  local level = GM:GetCurrentScreen()
  if level and name == "again" then
    pcall(level.ButtonPress, level, "stop")
  end
end
function CPartsLevel:OnButtonEnter(name) end
function CPartsLevel:OnDefaultUpdate(dt)
  frames = frames + 1
end

Attack.Start(function()
  load_level("CPartsLevel", Attack.EMPTY_FILE)
  local level = GM:GetCurrentScreen()
  local other = Attack.Screen("COther")
  local panel, inventory, meta, field = level:GetPanel(), level:GetInventory(), level:GetMetaInventory(), play_field
  for _, part in ipairs({ panel, inventory, meta }) do
    part:CreateObject("x", Opaque(), 0, 0, 50, 0, 1, 1)
  end
  local steps = {
    function() panel:ScreenDestroy() end,
    function() inventory:Destroy() end,
    function() meta:DestroySelf() end,
    function() meta:Destroy() end,
    function() field:Destroy() end,
    function() pcall(panel.Destroy, panel) end,
  }
  for i, step in ipairs(steps) do
    Attack.After(i * 2, function()
      pcall(step)
      GM:SetCurrentScreen(other)
      level:ButtonPress("again")
      GM:SetCurrentScreen(level)
      pcall(level.GetPanel, level)
      pcall(level.GetInventory, level)
      level:ButtonPress("again")
    end)
  end
  Attack.After(16, function()
    level:DestroySelf()
    GM:SetCurrentScreen(other)
  end)
  Attack.After(18, Attack.End)
end)
