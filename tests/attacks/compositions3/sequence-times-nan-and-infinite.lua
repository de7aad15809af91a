-- Sequences and element effectors get not-a-number, infinite, negative and
-- huge durations, speeds, delays, key times, windows and current times.
local T = "data/texture/ui/dialog.png"
local vals = { 0/0, 1/0, -1/0, -1, 0, 1e38, -1e38, 1e-45 }
local seqs = {}
Attack.Start(function()
  local screen = Attack.Screen("ScreenBase")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  for i, v in ipairs(vals) do
    local s = CreateCompositionSequence()
    local e = CreateCompositionElement(T)
    local f = e:GetEffector()
    for track = 1, 7 do
      f:SetKey(track, v, v); f:SetKey(track, 0, 1); f:SetKey(track, 1, v)
    end
    f:SetLifeTime(v, -v)
    f:SetMode(i % 2 == 0 and 8 or 5)
    f:SetAnimationTime(v)
    f:PlayAt(v)
    e:SetFrameSynchronizationActive(true)
    e:SetHotSpot(v, v)
    s:AddElement(e)
    s:SetDuration(v)
    s:SetSpeed(v)
    s:SetCyclic(i % 3 == 0)
    s:SetVisibleRect(v, v)
    s:AttachTo(screen)
    s:SetXY(v, v); s:SetScale(v); s:SetAngle(v); s:SetOpacity(v)
    s:PlayWithDelay(v)
    s:PlayFrom(v, vals[(i % #vals) + 1])
    s:Rewind(v)
    table.insert(seqs, s)
  end
end)
Attack.After(4, function()
  for i, s in ipairs(seqs) do
    pcall(s.PlayFrom, s, vals[i])
    pcall(s.Rewind, s, true)
    pcall(s.Resume, s)
  end
end)
Attack.After(8, Attack.End)
