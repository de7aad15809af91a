-- A level class whose constructor loads another level of the same class,
-- without end: each nested load builds a whole level (play field, panel,
-- inventory, meta-inventory) inside the construction of the one before.

CNestedLevel = Class()
NESTED = 0
function CNestedLevel:init()
  NESTED = NESTED + 1
  load_level("CNestedLevel", Attack.EMPTY_FILE)
end
function CNestedLevel:OnDefaultLoaded() end
function CNestedLevel:OnDefaultDestroy() end

Attack.Start(function()
  Attack.After(1, function()
    local ok, err = pcall(load_level, "CNestedLevel", Attack.EMPTY_FILE)
    Log("nested levels: " .. NESTED .. " " .. tostring(ok) .. " " .. tostring(err))
  end)
  Attack.After(3, function()
    local screen = GM:GetCurrentScreen()
    Log("current: " .. tostring(screen and screen:GetName()))
    if screen then screen:DestroySelf() end
  end)
  Attack.After(5, Attack.End)
end)
