-- Three screens pass the current-screen role round inside their own focus
-- callbacks: losing the focus makes the next one current, gaining it makes
-- the previous one current and destroys a third; the screen controller's
-- list and the focus stack are changed from inside their own calls.

CRing = Class(ScreenBase)

local ring = {}
local calls = 0

local function Next(screen, step)
  for i, s in ipairs(ring) do
    if s == screen then
      return ring[(i + step - 1) % #ring + 1]
    end
  end
  return ring[1]
end

function CRing:OnDefaultLostFocus()
  calls = calls + 1
  if calls > 3000 then
    return
  end
  pcall(GM.SetCurrentScreen, GM, Next(self.screen, 1))
end

function CRing:OnDefaultGainFocus()
  calls = calls + 1
  if calls > 3000 then
    return
  end
  pcall(GM.SetCurrentScreen, GM, Next(self.screen, -1))
  if calls % 50 == 0 then
    local victim = Next(self.screen, 1)
    pcall(victim.ScreenDestroy, victim)
    local fresh = Attack.Screen("CRing")
    fresh:ScreenShow()
    table.insert(ring, fresh)
  end
end

function CRing:OnDefaultBeforeDestroy()
  pcall(GM.SetCurrentScreen, GM, Next(self.screen, 1))
  pcall(GM.SetCurrentScreen, GM, self.screen)
end

Attack.Start(function()
  for i = 1, 3 do
    local s = Attack.Screen("CRing")
    s:ScreenShow()
    table.insert(ring, s)
  end
  for f = 1, 8 do
    Attack.After(f, function()
      calls = 0
      pcall(GM.SetCurrentScreen, GM, ring[f % #ring + 1])
      pcall(GM.SetCurrentScreen, GM, nil)
      Log("frame " .. f .. ": " .. calls .. " focus calls")
      if f == 6 then
        for _, s in ipairs(ring) do
          pcall(s.Destroy, s)
        end
      end
    end)
  end
  Attack.After(10, Attack.End)
end)
