-- A message from the engine (a refused display switch and the like), shown
-- over whatever is on screen until the player closes it.

CMessage = Class(ScreenBase)

function CMessage:Build()
  local s = self.screen
  local message = MESSAGE_PENDING or { caption = "", text = "" }
  MESSAGE_PENDING = nil
  s:SetLayer(10)
  -- The screen covers everything, so nothing below takes the mouse.
  s:SetRect(0, 0, 1024, 768)
  UI.Picture(s, "data/texture/ui/veil.png", 512, 384, 0):SetScaleXY(64, 48)
  UI.Picture(s, "data/texture/ui/dialog.png", 512, 384, 1):SetScaleXY(0.9, 0.6)
  UI.Text(s, MENU_FONT, message.caption, 512, 290, COLOR_TITLE)
  UI.Paragraph(s, MAIN_FONT, message.text, 512, 380, 500, 120)
  UI.Button(s, "small", "ok", 512, 470, "MESSAGE_OK")
end

function CMessage:OnButton(name)
  if name == "ok" then
    self.screen:ScreenDestroy()
  end
end
