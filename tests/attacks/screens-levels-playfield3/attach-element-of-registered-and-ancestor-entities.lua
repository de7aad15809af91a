-- Screens attach as elements entities already registered: the play field,
-- its objects, the level screen, a parent screen and the screen itself, and
-- plain screens from CreateScreen are made current and destroyed.

local T = "data/texture/scenes/hall/feather.png"
CAttLvl = Class()
function CAttLvl:init() end
function CAttLvl:OnDefaultLoaded() end
CAttScr = Class(ScreenBase)

Attack.Start(function()
  load_level("CAttLvl", Attack.EMPTY_FILE)
  local f = play_field
  local level = f:GetLevelScreen()
  local o = f:CreateObject("o", CreateAnimationByTextureName(T), 0, 0, 1, 0, 1, 1)
  local plain = CreateScreen()
  local s = Attack.Screen("CAttScr")
  s:AttachTo(plain)
  for _, e in ipairs({ f, o, level, plain, s, level:GetPanel(), CreateScreen() }) do
    pcall(s.AttachElement, s, e)
    pcall(plain.AttachElement, plain, e)
    pcall(level.AttachElement, level, e)
  end
  GM:SetCurrentScreen(plain)
  GM:SetCurrentScreen(s)
  Attack.After(1, function()
    plain:ScreenDestroy()
    pcall(f.DeleteObject, f, "o")
    pcall(o.Destroy, o)
  end)
  Attack.After(3, function()
    pcall(function() level:DestroySelf() end)
    pcall(function() GM:GetCurrentScreen():GetName() end)
  end)
  Attack.After(5, Attack.End)
end)
