-- Credits scroll through rectangles of zero, negative, NaN, infinite and
-- huge sizes, at entity scales and opacities of 0, NaN and infinity, and
-- are given new rectangles every frame.

CCredits = Class(ScreenBase)

local NAN = 0 / 0
local INF = math.huge
local values = { 0, -0.0, -1e30, NAN, INF, -INF, 1e30, 3.4e38, 1e-45, 100 }
local frames = 0
local credits = {}

local function V(k) return values[(k % #values) + 1] end

function CCredits:Build()
  for i = 1, 10 do
    local c = CreateCreditsText()
    c:SetRect(V(i), V(i + 1), V(i + 2), V(i + 3))
    pcall(c.AttachTo, c, self.screen)
    table.insert(credits, c)
  end
end

function CCredits:Update(dt)
  frames = frames + 1
  for i, c in ipairs(credits) do
    local k = i + frames
    c:SetRect(V(k), V(k * 3), V(k + 5), V(k * 7))
    pcall(c.SetScale, c, V(k + 2))
    pcall(c.SetOpacity, c, V(k + 4))
    pcall(c.SetAngle, c, V(k + 6))
  end
  if frames == 12 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local screen = Attack.Screen("CCredits")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
end)

-- Ends the game even when the screen above could not be made.
Attack.Start(function() Attack.After(40, Attack.End) end)
