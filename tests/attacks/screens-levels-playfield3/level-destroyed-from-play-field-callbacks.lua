-- The level destroys itself from the play field's own callbacks (mouse move,
-- cursor, update) and then keeps using the play field, the level, its parts
-- and its objects in the same call and in later frames.

local BG = "data/texture/scenes/hall/background.png"
CSuicide = Class()
function CSuicide:init() end
function CSuicide:OnDefaultLoaded() end
local kept = {}
local function Use()
  for _, v in pairs(kept) do
    pcall(function() v:GetName() end)
  end
  local f, l = kept.field, kept.level
  pcall(function() f:CreateObject("late", CreateAnimationByTextureName(BG), 0, 0, 1, 0, 1, 1) end)
  pcall(function() f:UpdateObjectUnderMouse() end)
  pcall(function() f:Hint() end)
  pcall(function() f:DeleteObject("a") end)
  pcall(function() for o in f:GetObjects() do o:SetXY(1, 1) end end)
  pcall(function() l:GetPanel():ScreenDestroy() end)
  pcall(function() l:DestroySelf() end)
  pcall(function() GM:SetCurrentScreen(l) end)
  pcall(function() kept.object:AttachTo(kept.panel) end)
  pcall(function() kept.panel:RegisterGameObject(kept.object) end)
end
function CSuicide:OnDefaultMouseMove()
  kept.level:DestroySelf()
  Use()
end
function CSuicide:OnUpdateCursorOverObject(o) Use() end
function CSuicide:OnDefaultUpdate() Use() end
function CSuicide:OnDefaultDestroy() Use() end

Attack.Start(function()
  load_level("CSuicide", Attack.EMPTY_FILE)
  kept.field = play_field
  kept.level = play_field:GetLevelScreen()
  kept.panel = kept.level:GetPanel()
  kept.inventory = kept.level:GetInventory()
  kept.object = play_field:CreateObject("a", CreateAnimationByTextureName(BG), 0, 0, 1, 0, 1, 1)
  for i = 1, 4 do Attack.After(i, Use) end
  Attack.After(6, Attack.End)
end)
