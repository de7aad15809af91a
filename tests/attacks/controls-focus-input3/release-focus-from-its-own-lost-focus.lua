-- A screen's lost-focus handler releases the focus of itself and of the
-- screens beneath it, so the release runs inside the release; the gain
-- handler of the new top destroys the old one.
CRe = Class(ScreenBase)
local screens = {}
local calls = 0
function CRe:OnDefaultLostFocus()
  calls = calls + 1
  if calls > 300 then return end
  for _, s in ipairs(screens) do pcall(ReleaseFocus, s) end
end
function CRe:OnDefaultGainFocus()
  calls = calls + 1
  if calls > 300 then return end
  local victim = screens[math.random(#screens)]
  pcall(victim.Destroy, victim)
end
Attack.Start(function()
  for i = 1, 6 do
    local s = Attack.Screen("CRe")
    s:ScreenShow()
    table.insert(screens, s)
    SetFocusTo(s)
    SetFocusTo(s)
  end
  Attack.After(1, function() pcall(ReleaseFocus, screens[6]) end)
  Attack.After(2, function()
    for _, s in ipairs(screens) do pcall(SetFocusTo, s); pcall(ReleaseFocus, s) end
  end)
  Attack.After(4, Attack.End)
end)
