-- attack: app.ini ScriptTimeLimit=600
-- attack: time-limit 90
-- A play field is given many objects, then loses them all in one
-- DestroyChildren call: each object that goes must leave the play field's
-- lists in time that does not grow with the number of objects left, else
-- that one call holds the game for minutes.

local COUNT = 50000

Attack.Start(function()
  Attack.After(1, function()
    local field = CPlayField(nil)
    local t0 = os.clock()
    for i = 1, COUNT do
      local object = field:CreateObject("o" .. i, CreateAnimation("data/texture/ui/dialog.png", 0, 0, 4, 4, 1, 0),
        -1000, -1000, 1, 0, 1, 1)
      object:SetVisible(false)
    end
    Log("made " .. COUNT .. " objects in " .. (os.clock() - t0) .. " s")
    t0 = os.clock()
    field:DestroyChildren()
    Log("DestroyChildren took " .. (os.clock() - t0) .. " s")
    field:Destroy()
  end)
  Attack.After(3, Attack.End)
end)
