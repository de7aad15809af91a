-- Walks the play field's objects with GetObjects while deleting, removing
-- and creating objects in the walk, and resumes a kept walk after the level went.

local T = "data/texture/scenes/hall/bell.png"
CIterLvl = Class()
function CIterLvl:init() end
function CIterLvl:OnDefaultLoaded() end
local walks = {}

Attack.Start(function()
  load_level("CIterLvl", Attack.EMPTY_FILE)
  local f = play_field
  for i = 1, 30 do f:CreateObject("o" .. i, CreateAnimationByTextureName(T), i, i, 1, 0, 1, 1) end
  local n = 0
  for o in f:GetObjects() do
    n = n + 1
    if n > 500 then break end
    f:DeleteObject(o:GetName())
    f:CreateObject("n" .. n, CreateAnimationByTextureName(T), 0, 0, 1, 0, 1, 1)
    f:RemoveObject("o" .. (n + 1))
    walks[#walks + 1] = f:GetObjects()
  end
  Attack.After(1, function()
    for _, w in ipairs(walks) do pcall(w) end
    f:GetLevelScreen():DestroySelf()
  end)
  Attack.After(2, function()
    for _, w in ipairs(walks) do pcall(w); pcall(w) end
    pcall(function() for o in f:GetObjects() do o:GetName() end end)
  end)
  Attack.After(4, Attack.End)
end)
