-- List boxes with line heights of zero, NaN, negative and tiny, thousands
-- of items, fonts that do not exist, a select sprite that is nil, missing
-- and then collected, colours of odd text, scales of zero and NaN and rects
-- of infinite size; drawn and hovered, then used after they went.

local lists = {}
local heights = { 0, 0 / 0, -35, 1e-30, math.huge, -math.huge, 35, 1e30 }
local scales = { 1, 0, 0 / 0, -1, 1e-20, 3 }

Attack.Start(function()
  local screen = CreateScreen()
  for i = 1, 4 do
    local list = CreateListBoxEntityEx("list" .. i, screen)
    list:SetXY(512, 384)
    list:SetRectSize(({ 300, 0 / 0, math.huge, -300 })[i], ({ 600, 600, math.huge, -600 })[i])
    for n = 1, 3000 do
      list:AddItem(n % 7 == 0 and "" or ("item %s %n " .. n), n)
    end
    list:SetSelectedPos(({ 0, 2999, -1, 2147483647 })[i])
    list:SetFont(({ PLAYER_LIST_FONT or MAIN_FONT, "data/Font/none.fnt", "", "data/Font" })[i])
    list:SetSelectFont(({ "data/Font/none.fnt", MAIN_FONT, "data/Font/main.png", "" })[i])
    list:SetColor(({ "", "zzzzzzzzzzzzzzzzz", "FFFFFFFFFFFFFFFFFFFFFFFF", "-1" })[i])
    list:SetDisplaySelectionUnderText(i % 2 == 0)
    pcall(list.SetSelectSprite, list, nil)
    table.insert(lists, list)
  end
  local sprite = GetAnimation("UiSelect")
  for f = 1, #heights do
    Attack.After(f, function()
      for i, list in ipairs(lists) do
        list:SetLineHeight(heights[(f + i) % #heights + 1])
        list:SetScale(scales[(f + i) % #scales + 1])
        list:SetSelectedPos(f * 300 + i)
        if sprite then
          list:SetSelectSprite(sprite)
        end
        Log("selected: " .. #list:GetSelectedName() .. " bytes, line " .. tostring(list:GetLineHeight()))
      end
      MouseHolder:SetXY(512, 100 + f * 60)
      collectgarbage()
    end)
  end
  Attack.After(#heights + 1, function()
    for i, list in ipairs(lists) do
      if i % 2 == 0 then
        list:RemoveAllItems()
      end
      list:SetLineHeight(1e-6)
      list:SetScale(1)
    end
  end)
  Attack.After(#heights + 2, function()
    for _, list in ipairs(lists) do
      list:Destroy()
      pcall(list.AddItem, list, "late", 1)
      pcall(list.GetSelectedName, list)
    end
  end)
  Attack.After(#heights + 4, Attack.End)
end)
