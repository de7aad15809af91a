-- Two hundred thousand alternations of the current screen between a few
-- screens, then the screens are destroyed in several orders, some in the
-- middle of their fade-out, and the current screen is asked for.

CStk = Class(ScreenBase)
local s = {}

Attack.Start(function()
  for i = 1, 4 do s[i] = Attack.Screen("CStk") end
  for i = 1, 200000 do GM:SetCurrentScreen(s[i % 4 + 1]) end
  Attack.After(1, function()
    s[4]:Destroy()
    s[2]:ScreenDestroy()
    s[2]:SetFadeSpeedMultiplier(0.5)
    s[3]:Destroy()
    GM:SetCurrentScreen(s[2])
  end)
  Attack.After(2, function()
    local c = GM:GetCurrentScreen()
    pcall(function() c:GetName() end)
    for i = 1, 100000 do GM:SetCurrentScreen(s[i % 2 + 1]) end
    s[1]:Destroy()
  end)
  Attack.After(3, function()
    local c = GM:GetCurrentScreen()
    pcall(function() c:GetName() end)
    GM:SetCurrentScreen(Attack.Screen("CStk"))
  end)
  Attack.After(5, Attack.End)
end)
