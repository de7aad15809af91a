-- The level's panel, inventory, meta-inventory and play field are moved under
-- another screen or each other, destroyed there, while the play field keeps
-- searching the mouse through them.

local BG = "data/texture/scenes/hall/background.png"
CPartsLvl = Class()
function CPartsLvl:init() end
function CPartsLvl:OnDefaultLoaded() end
CHolder = Class(ScreenBase)

Attack.Start(function()
  load_level("CPartsLvl", Attack.EMPTY_FILE)
  local f = play_field
  local level = f:GetLevelScreen()
  local holder = Attack.Screen("CHolder")
  local panel, inv, meta = level:GetPanel(), level:GetInventory(), level:GetMetaInventory()
  f:CreateObject("a", CreateAnimationByTextureName(BG), 0, 0, 1, 0, 1, 1)
  panel:CreateObject("p", CreateAnimationByTextureName(BG), 0, 0, 1, 0, 1, 1)
  inv:CreateObject("i", CreateAnimationByTextureName(BG), 0, 0, 1, 0, 1, 1)
  meta:CreateObject("m", CreateAnimationByTextureName(BG), 0, 0, 1, 0, 1, 1)
  panel:AttachTo(holder)
  inv:AttachTo(meta)
  f:AttachTo(panel)
  Attack.After(1, function()
    f:UpdateObjectUnderMouse()
    holder:Destroy()
  end)
  Attack.After(2, function()
    pcall(f.UpdateObjectUnderMouse, f)
    pcall(function() level:GetPanel():GetName() end)
    meta:Destroy()
    pcall(f.SetTool, f, "i")
  end)
  Attack.After(3, function()
    pcall(f.UpdateObjectUnderMouse, f)
    level:DestroySelf()
  end)
  Attack.After(5, Attack.End)
end)
