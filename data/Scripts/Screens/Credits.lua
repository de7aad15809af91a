-- The credits scroll over the night sky to their own music.

CCredits = Class(ScreenBase)

function CCredits:Build()
  local s = self.screen
  UI.Backdrop(s, false)
  UI.Picture(s, "data/texture/ui/veil.png", 512, 360, 1):SetScaleXY(40, 44)
  self.credits = CreateCreditsText()
  self.credits:AttachTo(s)
  self.credits:SetZ(3)
  self.credits:SetRect(212, 20, 600, 660)
  UI.Button(s, "small", "back", 512, 722, "CREDITS_BACK")
  Game.PlayMusic("credits")
end

function CCredits:OnButton(name)
  if name == "back" then
    Game.ShowMainMenu()
  end
end

function CCredits:OnDefaultUpdate(dt)
  if Input_KeyDown(KEY_ESCAPE) then
    Game.ShowMainMenu()
  end
end
