-- The credits scroll over the night sky to their own music, once: a moment
-- after their last line has gone, the main menu comes back.

CCredits = Class(ScreenBase)

local TOP, HEIGHT = 36, 640
-- The strips over the rectangle's top and bottom edges that fade the lines
-- out and in (64 points each, made with the sky and veil behind them).
local FADE = 64

-- The credits text rises 30 points a second from the bottom of its rect.
-- Its last row, a notice of two lines, ends this far below the centre of
-- its first logo: the maker's logo, the game's logo at 0.7 (the text begins
-- 115 points above its end), twelve headings with 33 names (1947 points to
-- the notice) and the notice itself. The text would wrap round only long
-- after that, so the round is ended here.
local SPEED = 30
local NOTICE = 70
local AFTER_LAST_LINE = 0.5

local function PictureHeight(screen, texture)
  local picture = screen:CreateAnimation(texture)
  local height = picture:GetAnimation():GetHeight()
  picture:Destroy()
  return height
end

function CCredits:Build()
  local s = self.screen
  UI.Backdrop(s, false)
  -- The veil's edges fade out; the scrolling text is clipped a little inside
  -- them, where the strips above it fade it.
  UI.Picture(s, "data/texture/ui/credits_veil.png", 512, 356, 1)
  self.credits = CreateCreditsText()
  self.credits:AttachTo(s)
  self.credits:SetZ(3)
  self.credits:SetRect(212, TOP, 600, HEIGHT)
  UI.Picture(s, "data/texture/ui/credits_fade_top.png", 512, TOP + FADE / 2, 4)
  UI.Picture(s, "data/texture/ui/credits_fade_bottom.png", 512, TOP + HEIGHT - FADE / 2, 4)
  UI.Button(s, "small", "back", 512, 722, "CREDITS_BACK")
  Game.PlayMusic("credits")

  local makerLogo = PictureHeight(s, "data/texture/logo/narvelologomini.png")
  local gameLogo = PictureHeight(s, "data/texture/logo/gamelogomini.png")
  local lastLineEnd = makerLogo + 0.7 * gameLogo - 115 + 1947 + NOTICE
  self.roundTime = (HEIGHT + lastLineEnd) / SPEED + AFTER_LAST_LINE
  self.time = 0
  CREDITS = self
end

function CCredits:OnDefaultBeforeDestroy()
  if CREDITS == self then
    CREDITS = nil
  end
end

function CCredits:OnButton(name)
  if name == "back" then
    Game.ShowMainMenu()
  end
end

-- The screen is still updated while it fades out: it leaves once.
function CCredits:Update(dt)
  self.time = self.time + dt
  if not self.left and (Game.TakeKey(KEY_ESCAPE) or self.time >= self.roundTime) then
    self.left = true
    Game.ShowMainMenu()
  end
end
