-- Scripted screen classes whose constructors destroy the screen they are
-- given, make it current, finish it, attach it below itself's siblings and
-- make further scripted screens of their own class, before
-- CreateScriptedScreen has returned it.

CEarly = Class()
local made = 0
function CEarly:init(name, screen)
  made = made + 1
  self.screen = screen
  GM:SetCurrentScreen(screen)
  screen:ScreenDestroy()
  screen:Finish()
  screen:Destroy()
  GM:SetCurrentScreen(screen)
  if made < 30 then
    local child = CreateScriptedScreen(Attack.EMPTY_FILE, "CEarly")
    pcall(child.AttachTo, child, screen)
    pcall(screen.AttachTo, screen, child)
    pcall(screen.AttachElement, screen, child)
  end
  pcall(screen.CreateObject, screen, "e", CreateAnimation("data/texture/ui/dialog.png", 0, 0, 8, 8, 1, 0),
    1, 1, 1, 0, 1, 1)
end
function CEarly:OnDefaultGainFocus() self.screen:ScreenDestroy() end
function CEarly:OnDefaultBeforeDestroy()
  pcall(CreateScriptedScreen, Attack.EMPTY_FILE, "CEarly")
end

Attack.Start(function()
  Attack.After(1, function()
    local s = CreateScriptedScreen(Attack.EMPTY_FILE, "CEarly")
    Log("made " .. made .. ", object: " .. tostring(pcall(s.GetObject, s, "e")))
    pcall(function() s:GetAssociatedLuaObject().screen:Show() end)
  end)
  Attack.After(4, function()
    made = 100
    Attack.End()
  end)
end)
