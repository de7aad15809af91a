-- A scripted screen's class makes a new screen of the same class in its
-- constructor, each made current, and destroys the screen it is given.

CNest = Class(ScreenBase)
local made = 0
function CNest:init(name, screen)
  made = made + 1
  self.screen = screen
  if made < 100000 then
    local s = CreateScriptedScreen(Attack.EMPTY_FILE, "CNest")
    GM:SetCurrentScreen(s)
  end
  screen:Destroy()
end

Attack.Start(function()
  pcall(Attack.Screen, "CNest")
  Attack.After(3, Attack.End)
end)
