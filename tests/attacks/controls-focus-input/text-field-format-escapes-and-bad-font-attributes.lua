-- Text fields whose text is full of printf conversions, a megabyte long or
-- holds NUL bytes, drawn editable and not, with a font name attribute that
-- is a number, empty, a missing file, a folder and changes every frame, a
-- tracking of NaN and infinity, and lengths at the int's ends.

local fields = {}
local texts = {
  "%s%s%s%s%n%n%n%x%p%d%f%.9999f%*d%%",
  string.rep("%s", 5000),
  "a\0b%s\0%n",
  string.rep("W", 1024 * 1024),
  "",
  "%",
}
local fonts = { MAIN_FONT, 5.5, 0 / 0, "", "data/Font/none.fnt", "data/Font", "data/Font/main.png", MENU_FONT }

Attack.Start(function()
  for i = 1, 4 do
    local field = CreateTextField()
    field:SetXY(512, 100 + i * 120)
    field:SetRect(312, 60 + i * 120, 400, 80)
    field:SetEditable(i % 2 == 0)
    field:SetMaxLength(({ -1, 0, 2147483647, -2147483647 - 1 })[i])
    field:SetAction("NoSuchAction", field)
    table.insert(fields, field)
  end
  for f = 1, #texts do
    Attack.After(f, function()
      for i, field in ipairs(fields) do
        field:SetText(texts[(f + i) % #texts + 1])
        pcall(field.SetAttribute, field, "Font name", fonts[(f + i) % #fonts + 1])
        field:SetTracking(({ 0 / 0, math.huge, -math.huge, -1e30, 3 })[(f + i) % 5 + 1])
        field:SetScale(({ 1, 0, 0 / 0, 1e20, -3 })[(f + i) % 5 + 1])
        field:SetEditable(not field:IsEditable())
        field:SetAcceptsCyrillicCharacters(true)
        field:SetAcceptsEuropeanCharacters(f % 2 == 0)
        field:SetAcceptsSeparatorCharacters(f % 3 == 0)
      end
      MouseHolder:SetXY(512, 100 + f * 100)
    end)
  end
  Attack.After(#texts + 1, function()
    for _, field in ipairs(fields) do
      Log("text of " .. #field:GetText() .. " bytes, max " .. field:GetMaxLength())
      field:Destroy()
      pcall(field.SetText, field, "%s")
      pcall(field.GetText, field)
    end
  end)
  Attack.After(#texts + 3, Attack.End)
end)
