-- The intro film before the first level; a click or Escape skips it.

CIntro = Class(ScreenBase)

function CIntro:Build()
  local s = self.screen
  UI.Picture(s, "data/texture/ui/veil.png", 512, 384, 0):SetScaleXY(64, 48)
  self.movie = CreateMovieEntity()
  self.movie:AttachTo(s)
  self.movie:SetXY(512, 370)
  self.movie:SetScale(2.6)
  self.movie:SetZ(2)
  self.started = self.movie:PlayMovie("data/video/intro.ogv", "") == 1
  if not self.started then
    Log("the intro film could not start")
  end
  UI.Paragraph(s, NOTEBOOK_FONT, GetString("INTRO_TEXT"), 512, 700, 800, 60, COLOR_TEXT)
  UI.Button(s, "small", "skip", 920, 730, "INTRO_SKIP")
  self.done = false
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

function CIntro:OnButton(name)
  if name == "skip" then
    self:Finish()
  end
end

function CIntro:OnDefaultUpdate(dt)
  if Input_KeyDown(KEY_ESCAPE) or not self.movie:IsPlaying() then
    self:Finish()
  end
end
