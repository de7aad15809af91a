-- attack: time-limit 60
-- The longest text a text entity cuts into pages, made of thousands of
-- short sentences, is cut for a page big enough to hold it all, once a
-- frame. Each call must stay short.

CPage = Class(ScreenBase)

local frames = 0
local last = os.clock()
local TEXT = string.rep("a. ", math.floor(8191 / 3))

function CPage:Update(dt)
  frames = frames + 1
  if not self.text then
    self.text = CreateTextEntityWOLocalization(MAIN_FONT, "page")
    self.text:AttachTo(self.screen)
  end
  local pages = self.text:ExplodeText(TEXT, 100000, 100000)
  local now = os.clock()
  Log(string.format("frame %d: %.2f s, %d pages", frames, now - last, pages:size()))
  last = now
  if frames == 4 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local screen = Attack.Screen("CPage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
end)

-- Ends the game even when the screen above could not be made.
Attack.Start(function() Attack.After(40, Attack.End) end)
