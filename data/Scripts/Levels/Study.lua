-- The study: six more things to find, and a chest that only the key from
-- the hall opens. In it lies the other half of the amulet.

CLevelStudy = Class(LevelBase)

local S = "data/texture/scenes/study/"
-- The joined amulet shows after the last find has vanished and the halves
-- have met above, and stays a while before the credits.
local FINALE_DELAY = 0.7
local FINALE_SECONDS = 6

CLevelStudy.tag = "Study"
CLevelStudy.titleKey = "LEVEL_STUDY"
CLevelStudy.background = S .. "background.png"
CLevelStudy.items = {
  { name = "book", texture = S .. "book.png", x = 200, y = 565, scale = 0.7, angle = 12, kind = "find", key = "ITEM_BOOK" },
  { name = "quill", texture = S .. "quill.png", x = 470, y = 392, scale = 0.6, angle = -35, kind = "find",
    key = "ITEM_QUILL" },
  { name = "hourglass", texture = S .. "hourglass.png", x = 240, y = 232, scale = 0.55, kind = "find",
    key = "ITEM_HOURGLASS" },
  { name = "potion", texture = S .. "potion.png", x = 110, y = 333, scale = 0.55, kind = "find", key = "ITEM_POTION" },
  { name = "compass", texture = S .. "compass.png", x = 935, y = 560, scale = 0.55, kind = "find",
    key = "ITEM_COMPASS" },
  { name = "mask", texture = S .. "mask.png", x = 730, y = 175, scale = 0.55, angle = 15, kind = "find",
    key = "ITEM_MASK" },
  { name = "chest_open", texture = S .. "chest_open.png", x = 610, y = 545, z = 1, scale = 0.9, kind = "prop",
    hidden = true },
  { name = "chest", texture = S .. "chest.png", x = 610, y = 545, z = 1, scale = 0.9, kind = "target",
    say = "STUDY_LOCKED" },
  { name = "amulet_right", texture = S .. "amulet_right.png", x = 610, y = 500, z = 3, scale = 0.6, kind = "piece",
    key = "ITEM_AMULET", hidden = true },
}

function CLevelStudy:Build()
  if Game.HasValue("Opened", "chest", self.tag) then
    self.field:DeleteObject("chest")
    self:ShowOpenChest()
  end
end

function CLevelStudy:ShowOpenChest()
  self:CreateItem(self.byName["chest_open"])
  if not self:IsFound("amulet_right") then
    self:CreateItem(self.byName["amulet_right"])
  end
end

function CLevelStudy:ApplyTool(tool, object)
  if tool ~= "Key" or object:GetName() ~= "chest" then
    return false
  end
  PlaySound("unlock")
  self:Sparkle(object:GetScrX(), object:GetScrY())
  self.field:DeleteObject("chest")
  Game.AddValue("Opened", "chest", self.tag)
  self.field:SetTool("")
  if INVENTORY then
    INVENTORY:Remove("Key")
  end
  self:ShowOpenChest()
  GM:SavePlayers()
  return true
end

function CLevelStudy:AddHints(names)
  if self.field:HasObject("chest") and Game.HasValue("Tools", "Key", "Inventory") then
    names:push_back("chest")
  end
end

function CLevelStudy:OnAllFound()
  if META and META:IsComplete() then
    Game.SetValue(COMPLETE_QUEST, "1", "Progress")
    Log("the amulet is whole")
    -- A moment to see the amulet whole; leaving the level before it ends
    -- goes to the credits too (Game.LeaveLevel).
    Game.finishing = true
    self:ShowWholeAmulet()
    Timer("GameFinished", FINALE_SECONDS, nil)
  end
end

-- The scene dims, and the joined amulet rises large in the middle of it
-- with a line under it.
function CLevelStudy:ShowWholeAmulet()
  local s = self.screen
  local veil = UI.Picture(s, "data/texture/ui/veil.png", 512, PANEL_Y / 2, 80)
  veil:SetScaleXY(64, PANEL_Y / 16)
  local amulet = UI.Picture(s, "data/texture/meta/amulet_whole.png", 512, 280, 81)
  local line = UI.Label(s, COMICS_FONT, "AMULET_WHOLE", 512, 420, COLOR_TITLE)
  line:SetZ(82)
  for _, entity in ipairs({ veil, amulet, line }) do
    local fade = CreateAnimationEffector()
    fade:AttachTo(entity)
    fade:SetKey(4, 0, 0)
    fade:SetKey(4, FINALE_DELAY, 0)
    fade:SetKey(4, FINALE_DELAY + 0.8, 1)
    if entity == amulet then
      fade:SetKey(5, FINALE_DELAY, 0.6)
      fade:SetKey(5, FINALE_DELAY + 0.8, 1)
    end
    fade:Play()
  end
  self.amuletShown = true
  Timer("StudyFinaleSparkle", FINALE_DELAY + 0.6, nil)
end

function StudyFinaleSparkle()
  if LEVEL and LEVEL.amuletShown then
    LEVEL:Sparkle(512, 280)
  end
end
