-- A message from the engine (a refused display switch and the like), or a
-- question of the game's with Yes and No, shown over whatever is on screen
-- until the player closes it. While it is up, only it takes keys. Closed, the
-- dialog goes at once and only the veil fades: a dialog fading out would let
-- the screen below show through its text.

CMessage = Class(ScreenBase)

function CMessage:Build()
  local s = self.screen
  local message = MESSAGE_PENDING or { caption = "", text = "" }
  MESSAGE_PENDING = nil
  MESSAGE = self
  self.onYes = message.onYes
  s:SetLayer(10)
  -- The screen covers everything, so nothing below takes the mouse.
  s:SetRect(0, 0, 1024, 768)
  UI.Picture(s, "data/texture/ui/veil.png", 512, 384, 0):SetScaleXY(64, 48)
  local dialog = UI.Picture(s, "data/texture/ui/dialog.png", 512, 384, 1)
  dialog:SetScaleXY(0.9, 0.6)
  self.dialog = { dialog, UI.Text(s, MENU_FONT, message.caption, 512, 290, COLOR_TITLE),
                  UI.Paragraph(s, MAIN_FONT, message.text, 512, 380, 500, 120) }
  if self.onYes then
    table.insert(self.dialog, UI.Button(s, "small", "yes", 412, 470, "MESSAGE_YES"))
    table.insert(self.dialog, UI.Button(s, "small", "no", 612, 470, "MESSAGE_NO"))
  else
    table.insert(self.dialog, UI.Button(s, "small", "ok", 512, 470, "MESSAGE_OK"))
  end
end

function CMessage:Close()
  if MESSAGE == self then
    MESSAGE = nil
  end
  for _, part in ipairs(self.dialog) do
    part:Hide()
  end
  self.screen:ScreenDestroy()
end

function CMessage:OnButton(name)
  self:Close()
  if name == "yes" then
    self.onYes()
  end
end

-- Escape closes it as No (or OK) would.
function CMessage:Update(dt)
  if Game.TakeKey(KEY_ESCAPE, true) then
    self:Close()
  end
end

function CMessage:OnDefaultBeforeDestroy()
  if MESSAGE == self then
    MESSAGE = nil
  end
end
