-- Effectors are attached by dotted names to sequences, their elements and
-- effectors, to names shared by many entities and to very long names, and
-- destroy themselves at their end while their targets are destroyed.
local T = "data/texture/ui/dialog.png"
local fs, s, screen = {}, nil, nil
Attack.Start(function()
  screen = Attack.Screen("ScreenBase")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  s = CreateCompositionSequence()
  s:SetName("seq")
  for i = 1, 5 do
    local e = CreateCompositionElement(T)
    e:SetName("el")
    s:AddElement(e)
  end
  s:SetDuration(1)
  s:AttachTo(screen)
  s:Play()
  local names = { "seq", "seq.el", screen:GetName() .. ".seq", screen:GetName(), "el", "",
    string.rep("a.", 50000), "." , ".." }
  for i = 1, 40 do
    local f = CreateAnimationEffector()
    pcall(f.AttachTo, f, names[i % #names + 1])
    f:SetKey(1, 0, 0); f:SetKey(1, 0.05, 10)
    f:SetDestroysOnEnd(true)
    f:Play()
    fs[i] = f
  end
end)
Attack.After(2, function() s:Destroy() end)
Attack.After(4, function()
  for i, f in ipairs(fs) do pcall(f.AttachTo, f, "seq"); pcall(f.Play, f); pcall(f.Detach, f) end
  collectgarbage("collect")
end)
Attack.After(6, Attack.End)
