-- attack: time-limit 60
-- Many buttons of one screen lie on top of each other at the same layer and
-- Z under the mouse: each frame every button scans all the others and tells
-- each of them "mouse left", which reaches the screen's script each time.
-- The frames must stay short.

CHover = Class(ScreenBase)

local COUNT = 1500
local frames = 0
local leaves = 0
local last = os.clock()

function CHover:OnDefaultButtonMouseLeave(name) leaves = leaves + 1 end
function CHover:OnDefaultButtonMouseEnter(name) end

function CHover:Build()
  for i = 1, COUNT do
    local b = CreateButton("SmallUp", "SmallOver", "SmallDown", "b" .. i, self.screen)
    b:AttachTo(self.screen)
    b:SetXY(512, 384)
    b:SetZ(10)
    b:UseRectTestpointOnly(true)
    b:SetRect(-100000, -100000, 200000, 200000)
  end
end

function CHover:Update(dt)
  frames = frames + 1
  pcall(MouseHolder.SetXY, MouseHolder, 512, 384)
  local now = os.clock()
  Log(string.format("frame %d: %.2f s, %d leave calls", frames, now - last, leaves))
  last = now
  if frames == 5 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local screen = Attack.Screen("CHover")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
end)

-- Ends the game even when the screen above could not be made.
Attack.Start(function() Attack.After(40, Attack.End) end)
