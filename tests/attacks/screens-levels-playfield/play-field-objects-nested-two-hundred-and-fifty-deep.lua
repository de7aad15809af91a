-- attack: time-limit 60
-- Forty chains of play-field objects, each object attached to the one
-- before, 250 deep (within the engine's limit of 256). Every screen value of
-- an object is worked out afresh up its chain, and each step of the chain
-- works out its parent's angle and scales afresh too, so every frame's hit
-- search and drawing cost seconds for each chain: the game stands still.

Attack.Start(function()
  -- A play field of its own, without a level: its objects are listed, hit
  -- searched and drawn all the same.
  local field = CPlayField(nil)
  local animation = CreateAnimationByTextureName("data/texture/ui/slot.png")
  for chain = 1, 40 do
    local previous
    for depth = 1, 250 do
      local object = field:CreateObject(chain .. "." .. depth, animation, 0.01, 0.01, 0.001, 0.1, 1.0001, 1.0001)
      if previous then
        object:AttachTo(previous)
      end
      previous = object
    end
  end
  Log("objects made: " .. os.clock())
  Attack.After(8, Attack.End)
end)
