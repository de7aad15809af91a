-- Frames effectors on a level's objects get keys at tiny, huge, negative
-- and equal-frame times with huge frame numbers, bouncing for ever; then the
-- object's animation is replaced and the object destroyed while they play.
local fx, objs = {}, {}
Attack.Start(function()
  GM:AddPlayer("attacker")
  GM:SetCurrPlayer("attacker")
  Game.StartLevel(1)
end)
local keysets = {
  { { 0, 0 }, { 1e-44, 1 } },
  { { 0, 0 }, { 1e-30, 2147483647 } },
  { { -1e30, -2147483647 - 1 }, { 1e30, 2147483647 } },
  { { 0, 5 }, { 1e-7, 5 }, { 2e-7, 5 } },
  { { 1 / 0, 3 }, { -1 / 0, 4 } },
  { { 0, 0 } },
  { { 1e-38, 100000 }, { 3e-38, -100000 } },
}
Attack.After(3, function()
  if not play_field then Log("no play field"); return end
  for _, name in ipairs({ "candle", "apple", "feather", "watch" }) do
    if play_field:HasObject(name) then table.insert(objs, play_field:GetObject(name)) end
  end
  for i, o in ipairs(objs) do
    for k, ks in ipairs(keysets) do
      local f = CreateFramesEffector()
      for _, key in ipairs(ks) do f:SetKey(key[1], key[2]) end
      f:SetMode(({ 12, 13, 4, 5, 8, 9, 0 })[(i + k) % 7 + 1])
      f:AttachToGameObject(o)
      f:Play()
      table.insert(fx, f)
    end
  end
end)
Attack.After(6, function()
  for i, o in ipairs(objs) do
    if i % 2 == 0 then pcall(o.SetAnimation, o, nil) else pcall(o.Destroy, o) end
  end
  for _, f in ipairs(fx) do pcall(f.SetMode, f, 12); pcall(f.Play, f) end
end)
Attack.After(8, function()
  for i, f in ipairs(fx) do pcall(f.AttachToGameObject, f, objs[1]); pcall(f.Play, f) end
end)
Attack.After(10, Attack.End)
