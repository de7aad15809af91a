-- References to elements, their effectors, textures and parents are kept
-- after the sequence that held them ends by itself, then every call is made
-- on them and they are added to a new sequence.
local T = "data/texture/ui/dialog.png"
local kept = {}
Attack.Start(function()
  local screen = Attack.Screen("ScreenBase")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  S2 = CreateCompositionSequence()
  S2:AttachTo(screen)
  S2:SetDuration(5)
  local s = CreateCompositionSequence()
  local prev = s
  for i = 1, 10 do
    local e = CreateCompositionElement(T)
    e:SetParentElement(prev)
    s:AddElement(e)
    table.insert(kept, { e = e, f = e:GetEffector(), t = e:GetTexture(), p = e:GetParentElement() })
    prev = e
  end
  s:SetDuration(0.01)
  s:AttachTo(screen)
  s:Play()
  table.insert(kept, { e = s, f = s:GetEffector() })
end)
local function poke()
  for _, k in ipairs(kept) do
    local e, f, t = k.e, k.f, k.t
    pcall(e.SetXY, e, 1, 2)
    pcall(e.SetVisible, e, true)
    pcall(e.SetBlendColor, e, 0xffffffff)
    pcall(e.SetParentElement, e, S2)
    pcall(e.GetParentElement, e)
    pcall(e.AttachTo, e, S2)
    pcall(S2.AddElement, S2, e)
    pcall(f.SetKey, f, 1, 1, 1)
    pcall(f.Play, f)
    pcall(f.SetToFinish, f)
    if t then pcall(t.GetWidth, t); pcall(t.SetFrame, t, 3); pcall(t.Play, t) end
    if k.p then pcall(k.p.SetHotSpot, k.p, 3, 3) end
  end
  pcall(S2.Play, S2)
end
Attack.After(4, poke)
Attack.After(5, function() collectgarbage("collect"); poke() end)
Attack.After(7, function() S2:Destroy(); collectgarbage("collect"); poke() end)
Attack.After(9, Attack.End)
