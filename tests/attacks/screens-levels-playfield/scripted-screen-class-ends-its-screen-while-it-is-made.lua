-- Scripted screens whose class ends or misuses the screen while the engine
-- is still making it: destroyed, finished, made current, made the parent of
-- a new screen of the same class (nested thirty deep), and answered with the
-- screen itself, a number or an error as the script object.

local made = {}
local depth = 0

function CBadScreen(className, screen)
  depth = depth + 1
  table.insert(made, screen)
  screen:CreateObject("o", CreateAnimationByTextureName("data/texture/ui/dialog.png"), 0, 0, 1, 0, 1, 1)
  GM:SetCurrentScreen(screen)
  if depth % 3 == 0 then
    screen:Destroy()
  elseif depth % 3 == 1 then
    screen:ScreenDestroy()
    screen:Finish()
  end
  if depth < 30 then
    local inner = CreateScriptedScreen(Attack.EMPTY_FILE, "CBadScreen")
    pcall(inner.AttachTo, inner, screen)
    pcall(screen.AttachTo, screen, inner)
  end
  GM:SetCurrentScreen(screen)
  if depth % 4 == 0 then
    error("no object for you")
  elseif depth % 4 == 1 then
    return screen
  elseif depth % 4 == 2 then
    return 42
  end
  return { OnDefaultUpdate = function(self, dt) screen:Destroy() end }
end

function ScreenDidFinish(screen)
  pcall(GM.SetCurrentScreen, GM, screen)
end

Attack.Start(function()
  local screen = CreateScriptedScreen(Attack.EMPTY_FILE, "CBadScreen")
  screen:ScreenShow()
  Attack.After(3, function()
    for _, s in ipairs(made) do
      pcall(s.ScreenShow, s)
      pcall(s.GetAssociatedLuaObject, s)
      pcall(GM.SetCurrentScreen, GM, s)
      pcall(s.Destroy, s)
    end
  end)
  Attack.After(6, Attack.End)
end)
