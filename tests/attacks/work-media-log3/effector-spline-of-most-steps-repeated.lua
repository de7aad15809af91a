-- Effectors are given splines of the most steps allowed, of NaN and
-- infinite points and durations, again and again, and played.

CSpline = Class(ScreenBase)
local effectors = {}

Attack.Start(function()
  -- Some eight frames of play, asked for first: on a busy machine the
  -- splines' keys can take this call past the budget.
  Attack.After(10, Attack.End)
  local s = Attack.Screen("CSpline")
  local t = CreateTextEntityWOLocalization(MAIN_FONT, "moving")
  t:AttachTo(s)
  local V = Vector
  local points = {
    { V(0, 0), V(100, 0), V(100, 100), V(0, 100) },
    { V(0/0, 0), V(1/0, -1/0), V(3.4e38, 3.4e38), V(-3.4e38, 0/0) },
  }
  local runs = {
    { 1000000, 1, 0 }, { 1000000, 0/0, 0 }, { 1000000, 1/0, -1/0 }, { 0, 1, 0 }, { -5, 1, 0 },
    { 1000001, 1, 0 }, { 2^31 - 1, 1, 0 }, { 1000000, -1, 1e30 }, { 1000000, 1e-30, 0 },
  }
  for i, r in ipairs(runs) do
    local e = CreateAnimationEffector()
    e:AttachTo(t)
    local p = points[i % 2 + 1]
    local ok, err = pcall(MakePositionKeysBySpline, e, p[1], p[2], p[3], p[4], r[1], r[2], r[3])
    if not ok then Log(tostring(err)) end
    pcall(e.SetMode, e, i % 3 == 0 and 8 or 4)
    pcall(e.SetSmoothMode, e, 1, true)
    pcall(e.Play, e)
    table.insert(effectors, e)
  end
  s:ScreenShow()
  GM:SetCurrentScreen(s)
end)
