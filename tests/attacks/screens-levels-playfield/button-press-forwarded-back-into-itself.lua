-- A level's and a scripted screen's button calls press the same button on
-- the same screen again from inside the call, with no end of their own, and
-- a press ends the screen and the level halfway down.

CPressLevel = Class()
CPressScreen = Class(ScreenBase)

local depth = 0
local deepest = 0

function CPressLevel:init(name) end
function CPressLevel:OnDefaultLoaded() end
function CPressLevel:OnDefaultDestroy() end
function CPressLevel:OnDefaultMouseMove(previous, now) end
function CPressLevel:OnUpdateCursorOverObject(object) end
function CPressLevel:OnDefaultUpdate(dt) end

function CPressLevel:OnDefaultButtonPress(name)
  depth = depth + 1
  deepest = math.max(deepest, depth)
  local level = play_field:GetLevelScreen()
  if depth == 100 then
    level:DestroySelf()
  end
  level:ButtonPress(name)
  depth = depth - 1
end

function CPressLevel:OnButtonEnter(name)
  self:OnDefaultButtonPress(name)
end

function CPressScreen:OnDefaultButtonPress(name)
  depth = depth + 1
  deepest = math.max(deepest, depth)
  if depth == 150 then
    self.screen:Destroy()
  end
  self.screen:ButtonPress(name)
  depth = depth - 1
end

Attack.Start(function()
  load_level("CPressLevel", Attack.EMPTY_FILE)
  local level = GM:GetCurrentScreen()
  Attack.After(2, function()
    depth = 0
    level:ButtonPress("loop")
  end)
  Attack.After(3, function()
    depth = 0
    local screen = Attack.Screen("CPressScreen")
    screen:ButtonPress("loop")
  end)
  Attack.After(5, function()
    Log("deepest press: " .. deepest)
    Attack.End()
  end)
end)
