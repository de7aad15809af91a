-- attack: time-limit 60
-- One play field holds 50,000 objects; another 50,000 objects, on a second
-- play field, go at once with it. The engine deletes them in one sweep, and
-- for each one it looks through every object of every play field, 2.5e9
-- steps in a single frame: the game stands still for minutes.

local keep, gone

local function Fill(field, prefix, from, to)
  local animation = CreateAnimationByTextureName("data/texture/ui/slot.png")
  for i = from, to do
    local object = field:CreateObject(prefix .. i, animation, -100, -100, 1, 0, 1, 1)
    object:SetVisible(false)
  end
end

Attack.Start(function()
  keep = CPlayField(nil)
  gone = CPlayField(nil)
  for step = 0, 9 do
    Attack.After(1 + step, function()
      Fill(keep, "k", step * 5000 + 1, step * 5000 + 5000)
      Fill(gone, "g", step * 5000 + 1, step * 5000 + 5000)
    end)
  end
  Attack.After(12, function()
    gone:Destroy()
  end)
  Attack.After(15, Attack.End)
end)
