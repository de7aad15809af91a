-- A script presses buttons on a level and on scripted screens by name;
-- their OnDefaultButtonPress and mouse-enter handlers destroy the screen,
-- press again, load a level and end the game from inside.

CPressed = Class()
local presses = 0
function CPressed:init(name, screen) self.screen = screen or play_field:GetLevelScreen() end
function CPressed:OnDefaultLoaded() end
function CPressed:OnDefaultDestroy() self.screen:ButtonPress("from-destroy") end
function CPressed:OnDefaultButtonPress(name)
  presses = presses + 1
  local mine = presses
  if mine > 100 then return end
  self.screen:ScreenDestroy()
  if mine == 50 then
    load_level("CPressed", Attack.EMPTY_FILE)
    APP:PerformExit()
    GM:GetCurrentScreen():ButtonPress("after-exit")
  end
  self.screen:ButtonPress(name .. "!")
end
function CPressed:OnButtonEnter(name) self.screen:ButtonPress(name) end
function CPressed:OnDefaultButtonMouseEnter(name) self.screen:ButtonPress(name) end
function CPressed:OnDefaultBeforeDestroy() self.screen:ButtonPress("from-before-destroy") end

Attack.Start(function()
  Attack.After(1, function()
    local s = Attack.Screen("CPressed")
    s:ButtonPress("one")
    load_level("CPressed", Attack.EMPTY_FILE)
    GM:GetCurrentScreen():ButtonPress("two")
    presses = 40
    GM:GetCurrentScreen():ButtonPress("three")
  end)
  Attack.After(8, function()
    Log("the game did not end from the handlers")
    Attack.End()
  end)
end)
