-- The inventory: the tools the player carries, shown in the panel. A click
-- on a tool takes it in hand: the cursor becomes the tool and its slot,
-- empty, glows. A click on the slot puts it back.

CInventory = Class(ScreenBase)

local SLOT_X = 830
local SLOT_HALF = 42

function CInventory:Build()
  local s = self.screen
  UI.Picture(s, "data/texture/ui/slot.png", SLOT_X, PANEL_CENTER_Y, 41)
  self.glow = UI.Picture(s, "data/texture/ui/slot_glow.png", SLOT_X, PANEL_CENTER_Y, 42)
  self.glow:SetOpacity(0)
  self.tools = {}
  INVENTORY = self
  self:Refresh()
end

-- Shows the tools held in the player's game state.
function CInventory:Refresh()
  local s = self.screen
  local held = {}
  local infos = ParseToolsDirectory("data/texture/tools")
  for i = 0, infos:size() - 1 do
    local info = infos:get(i)
    local name = info.toolName
    if Game.HasValue("Tools", name, "Inventory") then
      held[name] = true
      if not s:HasObject(name) then
        s:CreateObject(name, CreateAnimationByTextureName(info.toolInvPath), SLOT_X, PANEL_CENTER_Y, 43, 0, 1, 1)
      end
    end
  end
  for name, _ in pairs(self.tools) do
    if not held[name] and s:HasObject(name) then
      s:DeleteObject(name)
    end
  end
  self.tools = held
end

function CInventory:IsOverSlot(x, y)
  return math.abs(x - SLOT_X) <= SLOT_HALF and math.abs(y - PANEL_CENTER_Y) <= SLOT_HALF
end

function CInventory:Remove(name)
  Game.RemoveValue("Tools", name, "Inventory")
  self:ShowSelected("")
  self:Refresh()
end

-- The tool in hand leaves its slot: only the cursor shows it. Its icon,
-- unseen, still takes the click that puts it back.
function CInventory:ShowSelected(name)
  self.glow:SetOpacity(name ~= "" and 1 or 0)
  for tool, _ in pairs(self.tools) do
    local icon = self.screen:GetObject(tool)
    if icon then
      icon:SetOpacity(tool == name and UNSEEN_OPACITY or 1)
    end
  end
end

function CInventory:OnObjectMouseDown(object)
  if not Game.TakeClick() then
    return
  end
  local name = object:GetName()
  if play_field:GetTool() == name then
    play_field:SetTool("")
    self:ShowSelected("")
  else
    PlaySound("click")
    play_field:SetTool(name)
    self:ShowSelected(name)
  end
end

function CInventory:OnDefaultBeforeDestroy()
  if INVENTORY == self then
    INVENTORY = nil
  end
end
