-- A screen that closes itself from its own callbacks, twice over, and opens
-- the next one from the same call; the screen it replaced is kept and used
-- after it went.

CHop = Class(ScreenBase)

local hops = 0
local gone = {}

local function ShowHop()
  local screen = Attack.Screen("CHop")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  return screen
end

function CHop:OnDefaultGainFocus()
  -- Every other screen goes the moment it gets the focus.
  if hops % 2 == 1 then
    self.screen:ScreenDestroy()
  end
end

function CHop:Update(dt)
  hops = hops + 1
  if hops >= 30 then
    Log("30 screens closed themselves")
    Attack.End()
    return
  end
  local screen = self.screen
  screen:ScreenDestroy()
  ShowHop()
  screen:ScreenDestroy()
  table.insert(gone, screen)
  -- A screen that went answers with a script error.
  for _, old in ipairs(gone) do
    pcall(old.SetOpacity, old, 0.5)
  end
end

function CHop:OnDefaultBeforeDestroy()
  pcall(GM.SetCurrentScreen, GM, self.screen)
end

Attack.Start(ShowHop)
