-- The amulet: one half hides in each level; together they end the story.
-- Each half lies in a slot of its own; once both are found they slide
-- together between the slots and the amulet is whole.

CMetaInventory = Class(ScreenBase)

-- The slots' frames are 84 points wide, their centres 92 apart: a gap of 8
-- between them.
local PIECES = {
  { name = "amulet_left", texture = "data/texture/meta/amulet_left.png", x = 882 },
  { name = "amulet_right", texture = "data/texture/meta/amulet_right.png", x = 974 },
}
local PIECE_Y = 56
-- A half's picture is 64 x 80: the half disc (radius 30, centre 4 points
-- below the picture's) fills its inner or outer 30 columns, its straight edge
-- 4 points inside the picture's edge. The picture is moved so that the half
-- it shows is centred in its slot.
local HALF_SHIFT = 13
local EDGE_INSET = 28
local DISC_DROP = 4
local MEET_X = (PIECES[1].x + PIECES[2].x) / 2
local SLIDE_SECONDS = 0.6

local function SlotX(piece)
  return piece.x + (piece.name == "amulet_left" and -HALF_SHIFT or HALF_SHIFT)
end

local function JoinedX(piece)
  return MEET_X + (piece.name == "amulet_left" and -EDGE_INSET or EDGE_INSET)
end

function CMetaInventory:Build()
  local s = self.screen
  for _, piece in ipairs(PIECES) do
    UI.Picture(s, "data/texture/ui/slot.png", piece.x, PIECE_Y, 50)
  end
  META = self
  self:Refresh()
end

function CMetaInventory:Has(name)
  return Game.HasValue("Pieces", name, "Collection")
end

-- The halves found so far, each in its slot, or joined once both are there.
function CMetaInventory:Refresh()
  local s = self.screen
  local whole = self:IsComplete()
  for _, piece in ipairs(PIECES) do
    if self:Has(piece.name) and not s:HasObject(piece.name) then
      local x = whole and JoinedX(piece) or SlotX(piece)
      s:CreateObject(piece.name, CreateAnimationByTextureName(piece.texture), x, PIECE_Y - DISC_DROP, 52, 0, 1, 1)
    end
  end
end

function CMetaInventory:AddPiece(name)
  local wasWhole = self:IsComplete()
  Game.AddValue("Pieces", name, "Collection")
  self:Refresh()
  if self:IsComplete() and not wasWhole then
    self:Join()
  end
end

-- The halves slide from their slots to meet between them.
function CMetaInventory:Join()
  for _, piece in ipairs(PIECES) do
    local half = self.screen:GetObject(piece.name)
    if half then
      local slide = CreateAnimationEffector()
      slide:AttachTo(half)
      slide:SetKey(1, 0, half:GetX())
      slide:SetKey(1, SLIDE_SECONDS, JoinedX(piece))
      slide:Play()
    end
  end
end

function CMetaInventory:IsComplete()
  for _, piece in ipairs(PIECES) do
    if not self:Has(piece.name) then
      return false
    end
  end
  return true
end

function CMetaInventory:OnDefaultBeforeDestroy()
  if META == self then
    META = nil
  end
end
