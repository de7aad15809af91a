-- A list box under the mouse with tens of thousands of items, line heights of
-- zero, NaN, negative and tiny, rect sizes out of range and selections past
-- both ends; fonts that do not exist.
CHost = Class(ScreenBase)
local l
local heights = { 0, 0/0, -5, 1e-30, 1/0, -1/0, 3.4e38, 20 }
local n = 0
function CHost:Update(dt)
  n = n + 1
  if not l then return end
  pcall(l.SetLineHeight, l, heights[(n % #heights) + 1])
  pcall(l.SetRectSize, l, heights[((n + 2) % #heights) + 1], heights[((n + 5) % #heights) + 1])
  pcall(l.SetSelectedPos, l, ({ -1, 2147483647, -2147483648, 49999, 50000 })[(n % 5) + 1])
  pcall(l.GetSelectedName, l)
  MouseHolder:SetXY(300 + n % 3, 300)
end
function CHost:OnListboxClicked(listbox, item)
  listbox:RemoveAllItems()
  listbox:Destroy()
end
Attack.Start(function()
  local screen = Attack.Screen("CHost")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  Attack.After(8, Attack.End)
  l = CreateListBoxEntityEx("list", screen)
  l:AttachTo(screen)
  l:SetXY(300, 300)
  l:SetRectSize(400, 400)
  for i = 1, 50000 do l:AddItem("item " .. i, i) end
  l:AddItem("", 0)
  pcall(l.SetFont, l, "no such font")
  pcall(l.SetSelectFont, l, "")
  pcall(l.SetSelectSprite, l, "no such sprite")
  pcall(l.SetColor, l, "zz")
  l:SetDisplaySelectionUnderText(true)
  MouseHolder:SetXY(300, 300)
  Attack.After(3, function() l:RemoveAllItems(); pcall(l.GetSelectedName, l) end)
  Attack.After(4, function() l:SetFont(MAIN_FONT); l:AddItem("back", 1); l:SetSelectedPos(0) end)
end)
