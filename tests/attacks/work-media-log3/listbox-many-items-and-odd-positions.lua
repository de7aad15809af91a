-- A list box is filled with tens of thousands of items, some huge, then
-- given selections, line heights and rectangle sizes out of every range.

CList = Class(ScreenBase)
local frames = 0
local list
local v = { -1, 0, 2^31 - 1, -2^31, 0/0, 1/0, -1/0, 1e30, 1e-30 }
function CList:Update(dt)
  frames = frames + 1
  local a = v[frames % #v + 1]
  pcall(list.SetSelectedPos, list, a)
  pcall(list.SetLineHeight, list, a)
  pcall(list.SetRectSize, list, a, v[(frames + 4) % #v + 1])
  pcall(list.GetSelectedName, list)
  pcall(list.SetDisplaySelectionUnderText, list, frames % 2 == 0)
  if frames == 5 then pcall(list.RemoveAllItems, list) end
  if frames == 6 then for i = 1, 1000 do pcall(list.AddItem, list, "again " .. i) end end
  if frames == 11 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local s = Attack.Screen("CList")
  list = CreateListBoxEntityEx("evil", s)
  list:AttachTo(s)
  pcall(list.SetFont, list, MAIN_FONT)
  pcall(list.SetSelectFont, list, MAIN_FONT)
  for i = 1, 30000 do
    pcall(list.AddItem, list, "item " .. i)
  end
  pcall(list.AddItem, list, string.rep("wide ", 100000))
  pcall(list.AddItem, list, "")
  pcall(list.AddItem, list, "\0\255")
  s:ScreenShow()
  GM:SetCurrentScreen(s)
end)
