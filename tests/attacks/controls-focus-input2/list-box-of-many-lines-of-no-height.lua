-- attack: time-limit 150
-- A list box with a hundred thousand items and lines a millionth of a
-- point high, scaled down: every line "fits" the box, so each frame would
-- draw them all.

CLines = Class(ScreenBase)

function CLines:Build()
  local l = CreateListBoxEntityEx("lines", self.screen)
  l:AttachTo(self.screen)
  l:SetXY(512, 384)
  l:SetRectSize(400, 600)
  l:SetFont(MAIN_FONT)
  l:SetLineHeight(1e-6)
  for i = 1, 100000 do l:AddItem("item " .. i, i) end
  l:SetSelectedPos(99999)
  l:SetSelectSprite(GetAnimation("UiSelect"))
  self.list = l
end

Attack.Start(function()
  local screen = Attack.Screen("CLines")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local me = screen:GetAssociatedLuaObject()
  Attack.After(3, function()
    me.list:SetScale(1e-30)
    me.list:SetLineHeight(1)
  end)
  Attack.After(5, function()
    me.list:SetLineHeight(0)
    me.list:SetScale(1)
  end)
  Attack.After(7, Attack.End)
end)
