-- attack: time-limit 60
-- Thousands of text entities share one hit rectangle under the mouse at the
-- same layer and Z, so each one's hover scan walks all the others every
-- frame. The frames must stay short.

local COUNT = 6000
local frames = 0
local last = os.clock()

CTexts = Class(ScreenBase)

function CTexts:Build()
  for i = 1, COUNT do
    local t = CreateTextEntityWOLocalization(MAIN_FONT, "t")
    t:AttachTo(self.screen)
    t:SetXY(512, 384)
    t:SetRect(-100000, -100000, 200000, 200000)
  end
end

function CTexts:Update(dt)
  frames = frames + 1
  pcall(MouseHolder.SetXY, MouseHolder, 512, 384)
  local now = os.clock()
  Log(string.format("frame %d: %.2f s", frames, now - last))
  last = now
  if frames == 5 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local screen = Attack.Screen("CTexts")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
end)

-- Ends the game even when the screen above could not be made.
Attack.Start(function() Attack.After(40, Attack.End) end)
