-- Parent names registered in a ring, to the sequence's own name, to names
-- many elements share and to elements renamed after registering; the
-- sequence resolves them while it plays and draws.
local T = "data/texture/ui/dialog.png"
local s
Attack.Start(function()
  local screen = Attack.Screen("ScreenBase")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  s = CreateCompositionSequence()
  s:SetName("seq")
  local n = 40
  local es = {}
  for i = 1, n do
    local e = CreateCompositionElement(T)
    e:SetName("e" .. (i % 7))
    s:AddElement(e)
    es[i] = e
  end
  for i = 0, 6 do
    s:RegisterParentInfo("e" .. i, "e" .. ((i + 1) % 7))
    s:RegisterParentInfo("seq", "e" .. i)
  end
  s:RegisterParentInfo("e1", "seq")
  s:SetDuration(1)
  s:AttachTo(screen)
  s:Play()
  for i = 0, 6 do s:RegisterParentInfo("e" .. ((i + 3) % 7), "e" .. i) end
  for i = 1, n, 3 do es[i]:SetName("e" .. ((i + 1) % 7)) end
  s:RegisterParentInfo(string.rep("x", 100000), "e1")
end)
Attack.After(3, function()
  for k = 1, 50 do s:RegisterParentInfo("e" .. (k % 7), "e" .. ((k * 3) % 7)) end
end)
Attack.After(6, Attack.End)
