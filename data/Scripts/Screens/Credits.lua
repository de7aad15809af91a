-- The credits scroll over the night sky to their own music.

CCredits = Class(ScreenBase)

function CCredits:Build()
  local s = self.screen
  UI.Backdrop(s, false)
  -- The veil's edges fade out; the scrolling text is cut a little inside them.
  UI.Picture(s, "data/texture/ui/credits_veil.png", 512, 356, 1)
  self.credits = CreateCreditsText()
  self.credits:AttachTo(s)
  self.credits:SetZ(3)
  self.credits:SetRect(212, 36, 600, 640)
  UI.Button(s, "small", "back", 512, 722, "CREDITS_BACK")
  Game.PlayMusic("credits")
end

function CCredits:OnButton(name)
  if name == "back" then
    Game.ShowMainMenu()
  end
end

function CCredits:Update(dt)
  if Game.TakeKey(KEY_ESCAPE) then
    Game.ShowMainMenu()
  end
end
