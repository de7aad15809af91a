-- Effectors are attached to each other in a ring and in a long chain, under
-- an entity that they all move, scale and fade, then the middle of the chain
-- is destroyed while it plays.
local effs = {}
local root
Attack.Start(function()
  local screen = Attack.Screen("ScreenBase")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  root = CreateAutoRegisterEntity()
  root:AttachTo(screen)
  local parent = root
  for i = 1, 300 do
    local f = CreateAnimationEffector()
    pcall(f.AttachTo, f, parent)
    for track = 1, 7 do f:SetKey(track, 0, 0); f:SetKey(track, 0.1, i) end
    f:SetMode(i % 3 == 0 and 8 or 4)
    f:SetKeysMode(i % 2)
    f:Play()
    effs[i] = f
    parent = f
  end
  local a, b = CreateAnimationEffector(), CreateAnimationEffector()
  pcall(a.AttachTo, a, b)
  pcall(b.AttachTo, b, a)
  pcall(a.AttachTo, a, a)
  pcall(a.Play, a); pcall(b.Play, b)
  pcall(effs[1].AttachTo, effs[1], effs[300])
end)
Attack.After(3, function()
  effs[150]:Destroy()
  pcall(effs[151].AttachTo, effs[151], "nothing.here")
  pcall(effs[200].Detach, effs[200])
  pcall(effs[200].Play, effs[200])
end)
Attack.After(5, function()
  root:Destroy()
  for _, f in ipairs(effs) do pcall(f.Play, f); pcall(f.SetKey, f, 1, 2, 3) end
end)
Attack.After(7, Attack.End)
