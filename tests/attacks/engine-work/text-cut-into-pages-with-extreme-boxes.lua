-- attack: time-limit 90
-- A text entity cuts the longest text it accepts into pages, many times a
-- frame, with boxes of zero, negative, NaN, infinite and tiny sizes, and
-- texts made of thousands of short sentences, of one endless word and of
-- separators only; also under entity scales of 0 and NaN.

CPages = Class(ScreenBase)

local NAN = 0 / 0
local INF = math.huge
local frames = 0
local last = os.clock()
local LIMIT = 8191
local texts = {
  string.rep("a. ", math.floor(LIMIT / 3)),
  string.rep("x", LIMIT),
  string.rep(".", LIMIT),
  string.rep("...", math.floor(LIMIT / 3)),
  string.rep("?!", math.floor(LIMIT / 2)),
  string.rep(" ", LIMIT),
  string.rep("ab ", math.floor(LIMIT / 3)),
}
local boxes = { { 0, 0 }, { -1, -1 }, { NAN, NAN }, { INF, INF }, { 1e-30, 1e-30 }, { 1e30, 1 }, { 1, 1e30 }, { 30, 20 }, { 1000, 40 } }

function CPages:Update(dt)
  frames = frames + 1
  local t = self.text
  if not t then
    t = CreateTextEntityWOLocalization(MAIN_FONT, "pages")
    t:AttachTo(self.screen)
    self.text = t
  end
  local scales = { 1, 0, NAN, 1e30 }
  t:SetScaleX(scales[(frames % #scales) + 1])
  for _, text in ipairs(texts) do
    for _, box in ipairs(boxes) do
      local ok, pages = pcall(t.ExplodeText, t, text, box[1], box[2])
      if ok and pages then pages:size() end
    end
  end
  local now = os.clock()
  Log(string.format("frame %d: %.2f s", frames, now - last))
  last = now
  if frames == 5 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local screen = Attack.Screen("CPages")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
end)

-- Ends the game even when the screen above could not be made.
Attack.Start(function() Attack.After(40, Attack.End) end)
