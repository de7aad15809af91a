-- Texts made from string table keys while the table is swapped for one of
-- huge values, an empty one and a missing file, and redrawn each frame.

CLoc = Class(ScreenBase)
local frames = 0
local path = "data/text/swap.txt"
local tables = {
  '[HGESTRINGTABLE]\nTITLE_CE = "' .. string.rep("long words here ", 20000) .. '"\nEND_OF_STRINGS = "e"\n',
  '[HGESTRINGTABLE]\n',
  false,
  '[HGESTRINGTABLE]\nTITLE_CE = "' .. string.rep("W", 8192) .. '"\n',
}
local texts = {}

function CLoc:Update(dt)
  frames = frames + 1
  local c = tables[frames % #tables + 1]
  if c then
    local out = io.open(path, "wb")
    out:write(c)
    out:close()
  else
    os.remove(path)
  end
  pcall(SetStringTable, path)
  local t = CreateTextEntity(MAIN_FONT, "TITLE_CE")
  t:AttachTo(self.screen)
  table.insert(texts, t)
  for _, old in ipairs(texts) do
    pcall(old.SetText, old, GetString("TITLE_CE"))
    pcall(old.SetAutoScale, old, true)
    pcall(old.ExplodeText, old, GetString("TITLE_CE"), 200, 30)
  end
  if frames == 8 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local s = Attack.Screen("CLoc")
  s:ScreenShow()
  GM:SetCurrentScreen(s)
end)
