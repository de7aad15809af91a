-- Iterators from GetObjects, the play field, its timer, its level screen,
-- the objects and their animations are kept after the level is destroyed
-- and used in later frames and from a finalizer at the game's end.

CKept = Class()
function CKept:init() end
function CKept:OnDefaultLoaded() end
function CKept:OnDefaultDestroy() end

local kept = {}
local function UseAll()
  for _, k in ipairs(kept) do
    pcall(function()
      for object in k.iter do object:SetXY(1, 1) end
    end)
    pcall(function() k.field:CreateObject("z", k.anim, 1, 1, 1, 0, 1, 1) end)
    pcall(function() k.field:Hint() end)
    pcall(function() k.field:GetTimer():Clear() end)
    pcall(function() k.level:GetPanel():GetName() end)
    pcall(function() k.object:SetAnimation(k.anim) end)
    pcall(function() k.anim:Play() end)
    pcall(function() k.object:GetAnimation():Update(1) end)
    pcall(function() IsIntersect(k.object, k.object, 0) end)
    pcall(function() k.level:RegisterGameObject(k.object) end)
  end
end

Attack.Start(function()
  Attack.After(1, function()
    for i = 1, 3 do
      load_level("CKept", Attack.EMPTY_FILE)
      local field = play_field
      local entity = field:GetLevelScreen():CreateAnimation("data/texture/ui/dialog.png")
      for j = 1, 5 do
        field:CreateObject("k" .. j, CreateAnimation("data/texture/ui/dialog.png", 0, 0, 8, 8, 1, 0), j, j, j, 0, 1, 1)
      end
      field:CreateObject("shared", entity:GetAnimation(), 1, 1, 1, 0, 1, 1)
      table.insert(kept, {
        iter = field:GetObjects(), field = field, level = field:GetLevelScreen(),
        object = field:GetObject("k1"), anim = entity:GetAnimation(),
      })
      if i < 3 then field:GetLevelScreen():DestroySelf() end
    end
  end)
  Attack.After(3, UseAll)
  Attack.After(4, function()
    kept[3].level:DestroySelf()
    UseAll()
    FINAL = setmetatable({}, { __gc = UseAll })
  end)
  Attack.After(6, function()
    UseAll()
    Attack.End()
  end)
end)
