-- Screens fade with speeds of NaN, infinities, zero, negatives and huge
-- numbers, nested inside one another, shown, hidden and destroyed again in
-- the middle of their fades, finished more than once, and their opacities
-- set to odd values while they fade.

CFader = Class(ScreenBase)

local nan, inf = 0 / 0, math.huge
local speeds = { nan, inf, -inf, 0, -1, 1e38, -1e38, 1e-38, 3 }
local screens = {}
local frames = 0

local function Tick()
  frames = frames + 1
  for i, screen in ipairs(screens) do
    local pick = (i + frames) % 5
    pcall(function()
      screen:SetFadeSpeedMultiplier(speeds[(i * frames) % #speeds + 1])
      if pick == 0 then
        screen:ScreenShow()
      elseif pick == 1 then
        screen:ScreenHide()
      elseif pick == 2 then
        screen:SetOpacity(speeds[(i + 1) % #speeds + 1])
        screen:Show()
      elseif pick == 3 then
        screen:Finish()
        screen:Hide()
      else
        screen:GetFadeSpeedMultiplier()
        screen:IsDestroy()
      end
    end)
  end
  if frames == 10 then
    for i = 1, #screens, 3 do
      pcall(screens[i].ScreenDestroy, screens[i])
    end
  end
  if frames < 20 then
    Attack.After(1, Tick)
  else
    for _, screen in ipairs(screens) do
      pcall(screen.ScreenDestroy, screen)
      pcall(screen.SetFadeSpeedMultiplier, screen, nan)
    end
    Attack.After(2, Attack.End)
  end
end

Attack.Start(function()
  local parent
  for i = 1, 18 do
    local screen = Attack.Screen("CFader")
    if parent and i % 2 == 0 then
      screen:AttachTo(parent)
    end
    parent = screen
    screen:SetFadeSpeedMultiplier(speeds[i % #speeds + 1])
    screen:ScreenShow()
    table.insert(screens, screen)
  end
  GM:SetCurrentScreen(screens[1])
  Attack.After(1, Tick)
end)
