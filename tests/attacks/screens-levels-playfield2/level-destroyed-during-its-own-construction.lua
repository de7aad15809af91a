-- The level's constructor destroys its own level screen and play field
-- (DestroySelf, ScreenDestroy, the play field's Destroy, the parts' Destroy)
-- before load_level has made it current and told it OnDefaultLoaded; the
-- constructor and OnDefaultLoaded then go on using all of them.

CSelfKilling = Class()
function CSelfKilling:init()
  self.field = play_field
  self.level = play_field:GetLevelScreen()
  self.panel = self.level:GetPanel()
  self.inventory = self.level:GetInventory()
  self.level:DestroySelf()
  self.level:ScreenDestroy()
  self.field:Destroy()
  self.panel:Destroy()
  self.inventory:ScreenDestroy()
  self.level:GetMetaInventory():Destroy()
  pcall(function()
    self.field:CreateObject("late", CreateAnimation("data/texture/ui/dialog.png", 0, 0, 8, 8, 1, 0), 1, 1, 1, 0, 1, 1)
  end)
  pcall(GM.SetCurrentScreen, GM, self.level)
end
function CSelfKilling:OnDefaultLoaded()
  pcall(function() self.field:OnToolFound("x", self.field:GetObject("late")) end)
  pcall(function() self.level:DestroySelf() end)
  pcall(function() GM:SetCurrentScreen(self.level) end)
  pcall(function() self.panel:Finish() end)
end
function CSelfKilling:OnDefaultDestroy()
  pcall(function() GM:SetCurrentScreen(self.level) end)
  pcall(function() self.level:DestroySelf() end)
end

Attack.Start(function()
  Attack.After(1, function()
    load_level("CSelfKilling", Attack.EMPTY_FILE)
    Log("current after load: " .. tostring(GM:GetCurrentScreen()))
  end)
  Attack.After(2, function()
    load_level("CSelfKilling", Attack.EMPTY_FILE)
  end)
  Attack.After(4, function()
    Log("current: " .. tostring(GM:GetCurrentScreen()))
  end)
  Attack.After(5, Attack.End)
end)
