-- Elements are moved between two sequences and removed and re-added in
-- every screen update, some while they are held by the other sequence, some
-- twice, and nil and destroyed elements are passed.
local T = "data/texture/ui/dialog.png"
CMover = Class(ScreenBase)
local a, b, es = nil, nil, {}
local frames = 0
function CMover:Update(dt)
  frames = frames + 1
  if frames == 10 then Attack.After(1, Attack.End) end
  if frames > 10 then return end
  for i, e in ipairs(es) do
    local from, to = a, b
    if (i + frames) % 2 == 0 then from, to = b, a end
    pcall(from.RemoveElement, from, e)
    pcall(to.AddElement, to, e)
    pcall(to.AddElement, to, e)
    pcall(from.AddElement, from, e)
    if i % 5 == frames % 5 then pcall(e.Destroy, e) end
  end
  pcall(a.RemoveElement, a, nil)
  pcall(a.AddElement, a, nil)
  pcall(a.AddElement, a, b)
  pcall(b.AddElement, b, a)
  collectgarbage("collect")
end
Attack.Start(function()
  local screen = Attack.Screen("CMover")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  a, b = CreateCompositionSequence(), CreateCompositionSequence()
  a:SetDuration(5); b:SetDuration(5)
  for i = 1, 20 do es[i] = CreateCompositionElement(T); a:AddElement(es[i]) end
  a:AttachTo(screen); b:AttachTo(screen)
  a:Play(); b:Play()
end)
