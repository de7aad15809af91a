-- The intro film before the first level; a click or Escape skips it.

CIntro = Class(ScreenBase)

function CIntro:Build()
  local s = self.screen
  UI.Picture(s, "data/texture/ui/veil.png", 512, 384, 0):SetScaleXY(64, 48)
  self.movie = CreateMovieEntity()
  self.movie:AttachTo(s)
  -- The film (320 x 240) above its caption, clear of it.
  self.movie:SetXY(512, 320)
  self.movie:SetScale(2.3)
  self.movie:SetZ(2)
  self.started = self.movie:PlayMovie("data/video/intro.ogv", "") == 1
  if not self.started then
    Log("the intro film could not start")
  end
  UI.Paragraph(s, NOTEBOOK_FONT, GetString("INTRO_TEXT"), 512, 662, 800, 60, COLOR_TEXT)
  UI.Button(s, "small", "skip", 920, 730, "INTRO_SKIP")
  self.done = false
  self.shownAt = APP:GetCurrentTime()
  StopMusic("menu", true)
  Game.music = nil
end

function CIntro:Finish()
  if self.done then
    return
  end
  self.done = true
  if self.movie:IsPlaying() then
    self.movie:StopMovie()
  end
  Game.StartLevel(1)
end

-- A click anywhere skips the film, the Skip button included, once the
-- button is let go: the level that opens then never sees a press it could
-- take for a click of its own. The press that opened the intro is not one.
function CIntro:Update(dt)
  if Input_KeyDown(KEY_MOUSE_LEFT) and APP:GetCurrentTime() ~= self.shownAt then
    self.pressed = true
  end
  local clicked = self.pressed and not Input_GetKeyState(KEY_MOUSE_LEFT)
  if clicked or Game.TakeKey(KEY_ESCAPE) or not self.movie:IsPlaying() then
    self:Finish()
  end
end
