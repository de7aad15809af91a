-- A chain of many entities hangs below an entity that effectors move, turn
-- and scale in screen coordinates every frame; the chain's leaf has
-- effectors of its own in screen coordinates.
local root
Attack.Start(function()
  local screen = Attack.Screen("ScreenBase")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  root = CreateAutoRegisterEntity()
  root:AttachTo(screen)
  local parent = root
  local refused = 0
  for i = 1, 20000 do
    local e = CreateAutoRegisterEntity()
    local ok = pcall(e.AttachTo, e, parent)
    if ok and e:GetParent() then parent = e else refused = refused + 1; e:Destroy() end
  end
  Log("chain built, refused " .. refused)
  local f = CreateAnimationEffector()
  f:AttachTo(root)
  for track = 1, 7 do f:SetKey(track, 0, 1); f:SetKey(track, 0.2, 2) end
  f:SetMode(8)
  f:Play()
  local g = CreateAnimationEffector()
  if not pcall(g.AttachTo, g, parent) then g:AttachTo(parent:GetParent()) end
  g:SetKeysMode(1)
  for track = 1, 7 do g:SetKey(track, 0, 0.5); g:SetKey(track, 0.2, 300) end
  g:SetMode(4)
  g:Play()
end)
Attack.After(4, function() root:SetScale(0); root:SetAngle(1e30) end)
Attack.After(6, function() root:Destroy() end)
Attack.After(8, Attack.End)
