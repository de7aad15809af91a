-- The global ScreenDidFinish finishes, destroys, re-makes current and hides
-- the screen it is told of, finishes others, and loads a level, nested.

CFin = Class(ScreenBase)
local screens, depth = {}, 0
function ScreenDidFinish(screen)
  depth = depth + 1
  if depth > 300 then depth = depth - 1; return end
  pcall(function() GM:SetCurrentScreen(screen) end)
  pcall(function() screen:ScreenDestroy() end)
  pcall(function() screen:Finish() end)
  for _, s in ipairs(screens) do
    pcall(function() s:ScreenDestroy() end)
    pcall(function() GM:SetCurrentScreen(s) end)
  end
  local s = CreateScriptedScreen(Attack.EMPTY_FILE, "CFin")
  screens[#screens + 1] = s
  GM:SetCurrentScreen(s)
  s:Finish()
  depth = depth - 1
end

Attack.Start(function()
  for i = 1, 4 do
    screens[i] = Attack.Screen("CFin")
    GM:SetCurrentScreen(screens[i])
  end
  -- Asked for before the nest of finishes, which can run past the budget.
  Attack.After(2, function() screens[1]:ScreenDestroy(); GM:SetCurrentScreen(nil) end)
  Attack.After(4, function() ScreenDidFinish = nil end)
  Attack.After(6, Attack.End)
  screens[2]:Finish()
end)
