-- Timer actions that each schedule two more of themselves at no delay, and
-- actions of NaN, infinite and negative delays, for a few frames.

SPAWNED = 0
function Spawn()
  SPAWNED = SPAWNED + 1
  if SPAWNED < 2000000 then
    GTimerDoString("Spawn()", 0)
    GTimerDoString("Spawn()", 0)
  end
end

Attack.Start(function()
  for _, d in ipairs({ 0/0, 1/0, -1/0, -1, 3.4e38, 1e-45, 2^31 }) do
    pcall(GTimerDoString, "Log('odd delay ran')", d)
  end
  pcall(GTimerDoString, string.rep("x", 1000000), 0)
  pcall(GTimerDoString, "", 0)
  pcall(GTimerDoString, "error('from timer')", 0)
  Spawn()
  Attack.After(25, Attack.End)
end)
