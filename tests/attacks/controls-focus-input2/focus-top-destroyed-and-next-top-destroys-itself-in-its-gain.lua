-- Screens stacked in the focus; the top one is destroyed, and at the sweep
-- each next top, given the focus there, destroys itself, pushes a dead
-- screen, makes a new screen and collects the garbage, until the game ends
-- from the last of those calls.

CChain = Class(ScreenBase)

local screens = {}
local gains = 0

function CChain:OnDefaultGainFocus()
  gains = gains + 1
  if not CHAIN_ARMED then return end
  self.screen:Destroy()
  for _, s in ipairs(screens) do pcall(SetFocusTo, s) end
  local fresh = Attack.Screen("CChain")
  table.insert(screens, fresh)
  collectgarbage()
  if gains > 60 then
    CHAIN_ARMED = false
    Attack.End()
  end
end

function CChain:OnDefaultBeforeDestroy()
  pcall(SetFocusTo, self.screen)
  pcall(ReleaseFocus, self.screen)
end

Attack.Start(function()
  for i = 1, 20 do
    local s = Attack.Screen("CChain")
    table.insert(screens, s)
  end
  Attack.After(1, function()
    for _, s in ipairs(screens) do SetFocusTo(s) end
    CHAIN_ARMED = true
    screens[#screens]:Destroy()
  end)
  Attack.After(8, function()
    Log("gains " .. gains)
    Attack.End()
  end)
end)
