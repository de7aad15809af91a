-- A level class whose constructor loads the same level again, so levels are
-- built inside the building of levels until something stops it.

CSelfLoad = Class()
local made = 0
function CSelfLoad:init()
  made = made + 1
  if made < 100000 then load_level("CSelfLoad", Attack.EMPTY_FILE) end
end
function CSelfLoad:OnDefaultLoaded()
  if made < 200000 then made = made + 1; load_level("CSelfLoad", Attack.EMPTY_FILE) end
end

Attack.Start(function()
  pcall(load_level, "CSelfLoad", Attack.EMPTY_FILE)
  Attack.After(3, Attack.End)
end)
