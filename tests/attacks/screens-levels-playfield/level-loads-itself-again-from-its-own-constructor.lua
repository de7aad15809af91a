-- A level's script class loads the same level again while it is being made
-- (forty deep), before the outer level has its script object; every other
-- one ends itself from OnDefaultLoaded and another from its constructor.

CNestLevel = Class()

local depth = 0
local levels = {}

local function Opaque()
  return CreateAnimationByTextureName("data/texture/ui/dialog.png")
end

function CNestLevel:init(name)
  depth = depth + 1
  self.depth = depth
  self.field = play_field
  self.level = play_field:GetLevelScreen()
  table.insert(levels, self.level)
  play_field:CreateObject("o", Opaque(), 0, 0, 1, 0, 1, 1)
  play_field:OnToolFound("Key", play_field:GetObject("o"))
  if depth % 5 == 0 then
    self.level:DestroySelf()
  end
  if depth < 40 then
    load_level("CNestLevel", Attack.EMPTY_FILE)
  end
  -- The inner levels made other play fields current meanwhile.
  pcall(self.field.CreateObject, self.field, "after", Opaque(), 0, 0, 2, 0, 1, 1)
end

function CNestLevel:OnDefaultLoaded()
  if self.depth % 2 == 1 then
    self.level:DestroySelf()
    GM:SetCurrentScreen(self.level)
  end
end

function CNestLevel:OnDefaultDestroy() end
function CNestLevel:OnDefaultToolFound(object)
  if object then
    pcall(object.Destroy, object)
  end
end
function CNestLevel:OnDefaultMouseMove(previous, now) end
function CNestLevel:OnUpdateCursorOverObject(object) end
function CNestLevel:OnDefaultUpdate(dt) end
function CNestLevel:OnDefaultObjectMouseEnter(object) end
function CNestLevel:OnDefaultObjectMouseLeave(object) end

Attack.Start(function()
  load_level("CNestLevel", Attack.EMPTY_FILE)
  Attack.After(4, function()
    for _, level in ipairs(levels) do
      pcall(level.DestroySelf, level)
      pcall(GM.SetCurrentScreen, GM, level)
    end
  end)
  Attack.After(7, Attack.End)
end)
