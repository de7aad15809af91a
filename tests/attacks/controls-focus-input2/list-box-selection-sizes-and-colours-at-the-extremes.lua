-- List boxes with selections, ids, rectangle sizes, line heights and
-- scales at the ends of their ranges (NaN, infinities, the int range's
-- ends, negative), colour texts of any length and bytes, and a selection
-- sprite replaced by nothing, drawn and hovered in every frame.

CLists = Class(ScreenBase)

local values = { 0 / 0, math.huge, -math.huge, 1e38, -1e38, -1, 0, 2147483647 }

function CLists:Build()
  self.lists = {}
  for i, v in ipairs(values) do
    local l = CreateListBoxEntityEx("x" .. i, self.screen)
    l:AttachTo(self.screen)
    l:SetXY(512, 384)
    l:SetFont(MAIN_FONT)
    l:SetSelectFont(MENU_FONT)
    for k = 1, 20 do l:AddItem("line " .. k, k == 1 and 2147483647 or -2147483648) end
    l:AddItem("", 0)
    l:SetSelectedPos(i % 2 == 0 and 2147483647 or 19)
    l:SetRectSize(v, values[#values + 1 - i])
    l:SetLineHeight(v)
    l:SetScale(values[#values + 1 - i])
    l:SetColor(i % 2 == 0 and string.rep("F", 100000) or "\0\255zz-0x")
    l:SetSelectSprite(GetAnimation("UiSelect"))
    l:SetDisplaySelectionUnderText(i % 2 == 0)
    self.lists[i] = l
  end
end

Attack.Start(function()
  local screen = Attack.Screen("CLists")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local me = screen:GetAssociatedLuaObject()
  Attack.After(2, function() MouseHolder:SetXY(512, 384) end)
  Attack.After(3, function()
    for i, l in ipairs(me.lists) do
      l:SetSelectSprite(nil)
      l:SetSelectedPos(-2147483648)
      l:GetSelectedName()
      l:RemoveAllItems()
      l:GetSelectedName()
      l:AddItem("back", 1)
      l:SetSelectedPos(0)
      l:SetLineHeight(values[#values + 1 - i])
    end
  end)
  Attack.After(5, Attack.End)
end)
