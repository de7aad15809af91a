-- Buttons and a list box report to a screen that is destroyed while they
-- live on another screen under the mouse; a new screen then listens.
CHost = Class(ScreenBase)
local entered = 0
function CHost:OnDefaultButtonMouseEnter(name)
  entered = entered + 1
  pcall(self.screen.Destroy, self.screen)
end
Attack.Start(function()
  local listener = Attack.Screen("CHost")
  local home = Attack.Screen("CHost")
  home:ScreenShow()
  GM:SetCurrentScreen(home)
  local list = {}
  for i = 1, 5 do
    local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "b" .. i, listener)
    b:AttachTo(home)
    b:UseRectTestpointOnly(true)
    b:SetRect(0, 0, 200, 200)
    b:SetXY(300, 300)
    table.insert(list, b)
  end
  local l = CreateListBoxEntityEx("l", listener)
  l:AttachTo(home)
  l:SetRectSize(200, 200)
  l:AddItem("x", 1)
  l:SetXY(300, 300)
  MouseHolder:SetXY(300, 300)
  Attack.After(2, function()
    pcall(listener.Destroy, listener)
    MouseHolder:SetXY(10, 10)
  end)
  Attack.After(3, function() MouseHolder:SetXY(300, 300) end)
  Attack.After(4, function()
    collectgarbage("collect")
    for _, b in ipairs(list) do b:Stop(); b:Go() end
  end)
  Attack.After(6, Attack.End)
end)
