-- Each level, as it is destroyed, loads a new level of the same class
-- from OnDefaultDestroy, and each new level destroys itself when loaded:
-- a chain of levels, one a frame, until the game ends in the middle of it.

CRelay = Class()
RELAYS = 0
function CRelay:init()
  RELAYS = RELAYS + 1
  self.level = play_field:GetLevelScreen()
end
function CRelay:OnDefaultLoaded()
  self.level:DestroySelf()
end
function CRelay:OnDefaultDestroy()
  load_level("CRelay", Attack.EMPTY_FILE)
end

Attack.Start(function()
  Attack.After(1, function()
    load_level("CRelay", Attack.EMPTY_FILE)
  end)
  Attack.After(8, function()
    Log("levels made: " .. RELAYS)
    Attack.End()
  end)
end)
