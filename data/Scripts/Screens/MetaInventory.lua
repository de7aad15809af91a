-- The amulet: one half hides in each level; together they end the story.

CMetaInventory = Class(ScreenBase)

local PIECES = {
  { name = "amulet_left", texture = "data/texture/meta/amulet_left.png", x = 894 },
  { name = "amulet_right", texture = "data/texture/meta/amulet_right.png", x = 974 },
}
local PIECE_Y = 56
local PIECE_SCALE = 0.8
-- Each half's straight edge lies 4 points inside its 64-point wide picture:
-- set that far from the meeting point, the two halves touch.
local MEET_X = (PIECES[1].x + PIECES[2].x) / 2
local HALF_OFFSET = (32 - 4) * PIECE_SCALE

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

function CMetaInventory:Refresh()
  local s = self.screen
  for _, piece in ipairs(PIECES) do
    if self:Has(piece.name) and not s:HasObject(piece.name) then
      -- The two halves meet where their slots touch.
      local x = MEET_X + (piece.name == "amulet_left" and -HALF_OFFSET or HALF_OFFSET)
      s:CreateObject(piece.name, CreateAnimationByTextureName(piece.texture), x, PIECE_Y, 52, 0, PIECE_SCALE,
                     PIECE_SCALE)
    end
  end
end

function CMetaInventory:AddPiece(name)
  Game.AddValue("Pieces", name, "Collection")
  self:Refresh()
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
