-- The script objects of a level's panel and inventory are given focus
-- handlers that, while the level is losing the focus and walks its parts,
-- destroy the other part and the level, make the level current again,
-- load another level and finally end the game.

CFocusLevel = Class()
function CFocusLevel:init() end
function CFocusLevel:OnDefaultLoaded() end
function CFocusLevel:OnDefaultDestroy() end
COut = Class()
function COut:init(name, screen) self.screen = screen end

local round = 0
local function Rig(level)
  local panel, inventory = level:GetPanel(), level:GetInventory()
  local p, i = panel:GetAssociatedLuaObject(), inventory:GetAssociatedLuaObject()
  p.OnDefaultLostFocus = function()
    round = round + 1
    if round > 30 then return end
    inventory:Destroy()
    GM:SetCurrentScreen(level)
    level:DestroySelf()
    if round == 3 then load_level("CFocusLevel", Attack.EMPTY_FILE) end
  end
  i.OnDefaultLostFocus = function()
    round = round + 1
    if round > 30 then return end
    panel:ScreenDestroy()
    GM:SetCurrentScreen(level)
    if round > 20 then APP:PerformExit() end
  end
end

Attack.Start(function()
  Attack.After(1, function()
    OUT = Attack.Screen("COut")
    load_level("CFocusLevel", Attack.EMPTY_FILE)
    Rig(GM:GetCurrentScreen())
    GM:SetCurrentScreen(OUT)
  end)
  Attack.After(2, function()
    load_level("CFocusLevel", Attack.EMPTY_FILE)
    local level = GM:GetCurrentScreen()
    Rig(level)
    GM:SetCurrentScreen(OUT)
    GM:SetCurrentScreen(level)
    GM:SetCurrentScreen(OUT)
  end)
  Attack.After(4, function()
    round = 21
    load_level("CFocusLevel", Attack.EMPTY_FILE)
    Rig(GM:GetCurrentScreen())
    GM:SetCurrentScreen(OUT)
  end)
  Attack.After(6, Attack.End)
end)
