-- Sequences nested as deep as a sequence may hold them; the deepest one has
-- a negative duration, so setting its time ends it, and its end action sets
-- the time of the top sequence, which passes it down the whole nest to the
-- deepest one again, from inside the end action, and so on.

Attack.Start(function()
  local top = CreateCompositionSequence()
  local bottom = top
  local levels = 1
  for i = 1, 300 do
    local nested = CreateCompositionSequence()
    bottom:AddElement(nested)
    if bottom:GetElementByName("") == nil then break end
    bottom = nested
    levels = levels + 1
  end
  bottom:SetDuration(-1)
  bottom:SetDestroysOnEnd(false)
  local ends = 0
  function OnDeepestEnd()
    ends = ends + 1
    top:Rewind(0.5)
  end
  bottom:SetEndAction("OnDeepestEnd")
  top:AttachTo(GM:GetCurrentScreen())
  Log("levels: " .. levels)
  Attack.After(1, function()
    local ok, err = pcall(top.Rewind, top, 0.5)
    Log("rewound: " .. tostring(ok) .. " after " .. ends .. " end actions")
  end)
  Attack.After(3, Attack.End)
end)
