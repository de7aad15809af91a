-- A sequence with many elements in one long parent chain and many nested
-- sequences is rewound to a time, to its end and to its start in every
-- frame, with keys on every track.
local T = "data/texture/ui/dialog.png"
local s
CRewinder = Class(ScreenBase)
local frames = 0
function CRewinder:Update(dt)
  frames = frames + 1
  if frames == 8 then Attack.After(1, Attack.End) end
  if frames > 8 or not s then return end
  local t0 = os.clock()
  s:Rewind(frames * 0.1)
  s:Rewind(true)
  s:Rewind(false)
  s:PlayFrom(0.2, 0.3)
  Log(string.format("rewinds took %.3f s", os.clock() - t0))
end
Attack.Start(function()
  local screen = Attack.Screen("CRewinder")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  s = CreateCompositionSequence()
  local parent = s
  local holder = s
  for i = 1, 3000 do
    local e = CreateCompositionElement(T)
    local f = e:GetEffector()
    for track = 1, 7 do f:SetKey(track, 0, 1); f:SetKey(track, 1, 2) end
    pcall(e.SetParentElement, e, parent)
    holder:AddElement(e)
    parent = (i % 100 == 0) and s or e
    if i % 100 == 0 then
      local n = CreateCompositionSequence()
      n:SetDuration(1)
      pcall(holder.AddElement, holder, n)
      holder = n
    end
  end
  s:SetDuration(1)
  s:SetCyclic(true)
  s:AttachTo(screen)
  s:Play()
end)
