-- Elements of one sequence take elements and the sequence of another as
-- parent elements (and the reverse); the other sequence is then destroyed,
-- removed from its holder and its elements re-added elsewhere.
local T = "data/texture/ui/dialog.png"
local a, b, ea, eb = nil, nil, {}, {}
Attack.Start(function()
  local screen = Attack.Screen("ScreenBase")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  a, b = CreateCompositionSequence(), CreateCompositionSequence()
  for i = 1, 5 do
    ea[i] = CreateCompositionElement(T); a:AddElement(ea[i])
    eb[i] = CreateCompositionElement(T); b:AddElement(eb[i])
  end
  for i = 1, 5 do
    pcall(ea[i].SetParentElement, ea[i], eb[i])
    pcall(eb[i].SetParentElement, eb[i], i > 1 and ea[i - 1] or b)
  end
  pcall(b.SetParentElement, b, ea[5])
  pcall(a.SetParentElement, a, eb[1])
  a:RegisterParentInfo(ea[1]:GetName(), ea[2]:GetName())
  a:SetDuration(5); b:SetDuration(0.05)
  a:AttachTo(screen); b:AttachTo(screen)
  a:Play(); b:Play()
end)
Attack.After(4, function()
  pcall(b.Destroy, b)
  for i = 1, 5 do pcall(b.RemoveElement, b, eb[i]); pcall(a.AddElement, a, eb[i]) end
end)
Attack.After(6, function()
  collectgarbage("collect")
  for i = 1, 5 do pcall(ea[i].GetParentElement, ea[i]); pcall(ea[i].SetParentElement, ea[i], nil) end
  pcall(a.Rewind, a, 1)
end)
Attack.After(8, Attack.End)
