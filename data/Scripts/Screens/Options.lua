-- Options: music and sound volumes, full screen, wide screen, custom cursor.
-- The full screen box shows the mode the game is in. A display without a
-- mode of the game's size refuses full screen (the box or Alt+Enter); a line
-- under the boxes then says so.

COptions = Class(ScreenBase)

local LEFT = 0

local function Slider(screen, x, y, value, action, target)
  local slider = CreateSlider()
  slider:AttachTo(screen)
  slider:SetXY(x, y)
  slider:SetZ(6)
  slider:SetRect(x - 150, y - 10, 300, 20)
  slider:SetBackgroundTexture("data/texture/ui/slider_bg.png")
  slider:SetFillTexture("data/texture/ui/slider_fill.png")
  slider:SetKnobTexture("data/texture/ui/slider_knob.png")
  slider:SetKnobSize(28)
  slider:SetValue(value)
  slider:SetAction(action, target)
  return slider
end

local function CheckBox(screen, x, y, checked, action, target)
  local box = CreateCheckBox()
  box:AttachTo(screen)
  box:SetXY(x, y)
  box:SetZ(6)
  box:SetRect(x - 20, y - 20, 40, 40)
  box:SetOnTexture("data/texture/ui/check_on.png")
  box:SetOffTexture("data/texture/ui/check_off.png")
  box:SetState(checked and 1 or 0)
  box:SetAction(action, target)
  return box
end

function COptions:Build()
  local s = self.screen
  UI.Backdrop(s, true)
  UI.Label(s, MENU_FONT, "OPTIONS_TITLE", 512, 200, COLOR_TITLE)

  UI.Label(s, MAIN_FONT, "OPTIONS_MUSIC", 260, 280, nil, LEFT)
  self.music = Slider(s, 620, 280, GM:GetMusicVolume(), "OnMusic", self)
  UI.Label(s, MAIN_FONT, "OPTIONS_SOUND", 260, 340, nil, LEFT)
  self.sound = Slider(s, 620, 340, GM:GetSoundVolume(), "OnSound", self)

  self.fullScreen = CheckBox(s, 280, 410, APP:IsFullScreen(), "OnFullScreen", self)
  UI.Label(s, MAIN_FONT, "OPTIONS_FULLSCREEN", 320, 410, nil, LEFT)
  self.wide = CheckBox(s, 280, 460, GM:GetWidescreen(), "OnWidescreen", self)
  local wideLabel = UI.Label(s, MAIN_FONT, "OPTIONS_WIDESCREEN", 320, 460, nil, LEFT)
  if not GM:IsWidescreenModeSupported() then
    -- A greyed-out box takes no clicks at all: a check box ticks on a click
    -- whether or not it is enabled, and the tick would do nothing. A check
    -- box draws the same enabled or not, so it gets greyed pictures.
    self.wide:SetEnabled(false)
    self.wide:SetActive(false)
    self.wide:SetOnTexture("data/texture/ui/check_on_disabled.png")
    self.wide:SetOffTexture("data/texture/ui/check_off_disabled.png")
    wideLabel:SetColor(COLOR_DONE)
  end
  self.cursor = CheckBox(s, 280, 510, GM:GetShowCustomCursor(), "OnCustomCursor", self)
  UI.Label(s, MAIN_FONT, "OPTIONS_CUSTOM_CURSOR", 320, 510, nil, LEFT)

  self.fullScreenNote = UI.Text(s, MAIN_FONT, "", 512, 550, COLOR_HIGHLIGHT)
  self.fullScreenNote:SetScale(0.85)

  UI.Button(s, "small", "back", 512, 590, "OPTIONS_BACK")
  OPTIONS = self
  self:Refresh()
end

function COptions:OnMusic()
  GM:SetMusicVolume(self.music:GetValue())
end

function COptions:OnSound()
  GM:SetSoundVolume(self.sound:GetValue())
  if not self.sound:IsDragging() then
    PlaySound("click")
  end
end

function COptions:OnFullScreen()
  local wanted = self.fullScreen:GetState() ~= 0
  GM:SetFullScreen(wanted)
  Game.NoteFullScreenAsked(wanted)
end

function COptions:OnWidescreen()
  GM:SetWidescreen(self.wide:GetState() ~= 0)
end

function COptions:OnCustomCursor()
  GM:SetShowCustomCursor(self.cursor:GetState() ~= 0)
end

-- The display may refuse a switch; the box shows what is true.
function COptions:Refresh()
  self.fullScreen:SetState(APP:IsFullScreen() and 1 or 0)
  self.fullScreenNote:SetText(Game.fullScreenRefused and GetString("OPTIONS_NO_FULLSCREEN_MODE") or "")
end

function COptions:OnButton(name)
  if name == "back" then
    self:Leave()
  end
end

function COptions:Leave()
  OPTIONS = nil
  GM:SavePlayers()
  Game.ShowMainMenu()
end

function COptions:Update(dt)
  if Game.TakeKey(KEY_ESCAPE) then
    self:Leave()
  end
end

function COptions:OnDefaultBeforeDestroy()
  if OPTIONS == self then
    OPTIONS = nil
  end
end
