-- attack: time-limit 60
-- Thousands of empty list boxes share one huge rectangle under the mouse at
-- the same layer and Z, so each one's hover scan walks all the others every
-- frame. The frames must stay short.

CBoxes = Class(ScreenBase)

local COUNT = 6000
local frames = 0
local last = os.clock()

function CBoxes:Build()
  for i = 1, COUNT do
    local box = CreateListBoxEntityEx("box" .. i, self.screen)
    box:AttachTo(self.screen)
    box:SetXY(512, 384)
    box:SetRectSize(200000, 200000)
  end
end

function CBoxes:Update(dt)
  frames = frames + 1
  local now = os.clock()
  Log(string.format("frame %d: %.2f s", frames, now - last))
  last = now
  if frames == 5 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local screen = Attack.Screen("CBoxes")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
end)

-- Ends the game even when the screen above could not be made.
Attack.Start(function() Attack.After(40, Attack.End) end)
