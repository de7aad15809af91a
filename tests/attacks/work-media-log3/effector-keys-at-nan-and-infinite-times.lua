-- Keyframe effectors with keys at NaN, infinite, huge and negative times and
-- values, in loop and ping-pong modes, with odd current and total times.

CKeys = Class(ScreenBase)
local frames = 0
local effectors = {}
local v = { 0/0, 1/0, -1/0, 3.4e38, -3.4e38, 0, -0.0, 1e-45, -1, 2^31 }
function CKeys:Update(dt)
  frames = frames + 1
  for i, e in ipairs(effectors) do
    local a = v[(frames + i) % #v + 1]
    pcall(e.SetCurrentTime, e, a)
    pcall(e.SetAnimationTime, e, v[(frames * 3 + i) % #v + 1])
    pcall(e.SetKey, e, (frames % 9) + 1, a, a)
    pcall(e.SetMode, e, ({ 0, 1, 4, 5, 8, 9, 12, 13, -1, 2^31 - 1 })[(frames + i) % 10 + 1])
    if frames % 4 == 0 then pcall(e.Resume, e) end
    if frames % 5 == 0 then pcall(e.PlayAt, e, a) end
    pcall(e.GetCurrentTime, e)
  end
  if frames == 15 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local s = Attack.Screen("CKeys")
  for i = 1, 6 do
    local t = CreateTextEntityWOLocalization(MAIN_FONT, "key " .. i)
    t:AttachTo(s)
    local e = CreateAnimationEffector()
    e:AttachTo(t)
    for track = 0, 8 do
      for _, time in ipairs(v) do
        pcall(e.SetKey, e, track, time, v[(track + i) % #v + 1])
      end
    end
    pcall(e.SetSmoothMode, e, i % 7 + 1, true)
    pcall(e.SetKeysMode, e, i)
    pcall(e.Play, e)
    table.insert(effectors, e)
  end
  s:ScreenShow()
  GM:SetCurrentScreen(s)
end)
