-- A level's panel, inventory and meta-inventory and its play field are
-- detached, attached below each other and below another screen, one is
-- destroyed on its own; then the level loses and gains the focus, which
-- calls into the parts, and is destroyed, and the parts are used after.

CParts = Class()
function CParts:init() end
function CParts:OnDefaultLoaded() end
function CParts:OnDefaultDestroy() end
COther = Class()
function COther:init(name, screen) self.screen = screen end

Attack.Start(function()
  Attack.After(1, function()
    load_level("CParts", Attack.EMPTY_FILE)
    LEVEL_SCREEN = GM:GetCurrentScreen()
    OTHER = Attack.Screen("COther")
    PANEL_SCREEN = LEVEL_SCREEN:GetPanel()
    INV = LEVEL_SCREEN:GetInventory()
    META = LEVEL_SCREEN:GetMetaInventory()
    FIELD = play_field
    PANEL_SCREEN:AttachTo(OTHER)
    INV:AttachTo(FIELD)
    FIELD:Detach()
    FIELD:AttachTo(META)
    pcall(LEVEL_SCREEN.AttachTo, LEVEL_SCREEN, INV)
    OTHER:AttachElement(META)
    META:AttachTo(OTHER)
    GM:SetCurrentScreen(OTHER)
    GM:SetCurrentScreen(LEVEL_SCREEN)
  end)
  Attack.After(2, function()
    PANEL_SCREEN:Destroy()
    GM:SetCurrentScreen(OTHER)
    GM:SetCurrentScreen(LEVEL_SCREEN)
    FIELD:CreateObject("a", CreateAnimation("data/texture/menu/background.png", 0, 0, 1024, 768, 1, 0),
      -10, -10, 1, 0, 2, 2)
  end)
  Attack.After(3, function()
    OTHER:ScreenDestroy()
    GM:SetCurrentScreen(LEVEL_SCREEN)
  end)
  Attack.After(4, function()
    LEVEL_SCREEN:DestroySelf()
    GM:SetCurrentScreen(INV)
  end)
  Attack.After(6, function()
    for _, s in ipairs({ PANEL_SCREEN, INV, META, FIELD, LEVEL_SCREEN, OTHER }) do
      pcall(s.GetName, s)
      pcall(s.Destroy, s)
    end
    pcall(FIELD.CreateObject, FIELD, "b", CreateAnimation("data/texture/ui/dialog.png", 0, 0, 8, 8, 1, 0),
      1, 1, 1, 0, 1, 1)
    Attack.End()
  end)
end)
