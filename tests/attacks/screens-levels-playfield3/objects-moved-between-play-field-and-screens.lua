-- Play-field objects are registered with scripted screens, the level screen
-- and the level's parts, re-parented, removed and deleted by name from each,
-- then the screens and the level go while the objects are still named.

local T = "data/texture/scenes/hall/apple.png"
CMoveLvl = Class()
function CMoveLvl:init() end
function CMoveLvl:OnDefaultLoaded() end
CMoveScr = Class(ScreenBase)

Attack.Start(function()
  load_level("CMoveLvl", Attack.EMPTY_FILE)
  local f = play_field
  local level = f:GetLevelScreen()
  local other = Attack.Screen("CMoveScr")
  local parts = { level, level:GetPanel(), level:GetInventory(), level:GetMetaInventory(), other }
  local objects = {}
  for i = 1, 12 do
    objects[i] = f:CreateObject("o" .. i, CreateAnimationByTextureName(T), 0, 0, i, 0, 1, 1)
  end
  for i, o in ipairs(objects) do
    local s = parts[(i % #parts) + 1]
    s:RegisterGameObject(o)
    parts[(i + 1) % #parts + 1]:RegisterGameObject(o)
    if i % 3 == 0 then o:AttachTo(other) end
  end
  Attack.After(1, function()
    for i = 1, 12 do
      for _, s in ipairs(parts) do pcall(s.RemoveObject, s, "o" .. i) end
      if i % 2 == 0 then f:DeleteObject("o" .. i) end
    end
    other:Destroy()
    level:GetInventory():Destroy()
  end)
  Attack.After(2, function()
    for i = 1, 12 do
      pcall(f.GetObject, f, "o" .. i)
      pcall(f.RemoveObject, f, "o" .. i)
      for _, s in ipairs(parts) do pcall(s.GetObject, s, "o" .. i); pcall(s.DeleteObject, s, "o" .. i) end
    end
    level:DestroySelf()
  end)
  Attack.After(3, function()
    for _, o in ipairs(objects) do pcall(o.GetName, o); pcall(f.CreateObject, f, "o1", CreateAnimationByTextureName(T), 0, 0, 0, 0, 1, 1) end
  end)
  Attack.After(5, Attack.End)
end)
