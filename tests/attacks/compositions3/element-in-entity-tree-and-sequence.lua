-- An element held by a sequence is also attached as an entity child of a
-- screen entity and has entity children of its own; the entity parent is
-- destroyed, then the sequence walks, draws and rewinds the element.
local T = "data/texture/ui/dialog.png"
local seq, holder, elems = nil, nil, {}
Attack.Start(function()
  local screen = Attack.Screen("ScreenBase")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  holder = CreateAutoRegisterEntity()
  holder:AttachTo(screen)
  seq = CreateCompositionSequence()
  seq:SetDuration(3)
  seq:SetCyclic(true)
  for i = 1, 6 do
    local e = CreateCompositionElement(T)
    pcall(e.AttachTo, e, i % 2 == 0 and holder or screen)
    seq:AddElement(e)
    local child = CreateAutoRegisterEntity()
    pcall(child.AttachTo, child, e)
    local f = CreateAnimationEffector()
    pcall(f.AttachTo, f, e)
    f:SetKey(1, 0, 0); f:SetKey(1, 1, 50); f:SetMode(8); f:Play()
    if i > 1 then pcall(e.SetParentElement, e, elems[i - 1]) end
    elems[i] = e
  end
  seq:AttachTo(screen)
  seq:Play()
end)
Attack.After(3, function() holder:Destroy() end)
Attack.After(5, function()
  pcall(seq.Rewind, seq, 2)
  pcall(seq.Rewind, seq, true)
  for _, e in ipairs(elems) do pcall(e.Destroy, e) end
  pcall(seq.Rewind, seq, false)
end)
Attack.After(7, function() pcall(seq.Play, seq); collectgarbage("collect") end)
Attack.After(9, Attack.End)
