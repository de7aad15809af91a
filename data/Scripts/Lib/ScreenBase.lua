-- Base of every scripted screen: each callback the engine makes exists here,
-- so a screen defines only what it uses. Buttons click and glow on hover;
-- the screen's own handlers are OnButton(name) and Update(dt).

ScreenBase = Class()

function ScreenBase:init(className, screen)
  self.className = className
  self.screen = screen
  self:Build()
end

function ScreenBase:Build() end
function ScreenBase:OnButton(name) end
-- Each frame; a screen's own work.
function ScreenBase:Update(dt) end

function ScreenBase:OnDefaultUpdate(dt)
  Game.CommonKeys()
  self:Update(dt)
end
function ScreenBase:OnDefaultObjectMouseLeave(object) end
function ScreenBase:OnDefaultObjectMouseEnter(object) end
function ScreenBase:OnObjectMouseDown(object) end
function ScreenBase:OnDefaultObjectMouseUp(object) end
function ScreenBase:OnDefaultGainFocus() end
function ScreenBase:OnDefaultLostFocus() end
function ScreenBase:OnDefaultButtonDepress(name) end
function ScreenBase:OnListboxClicked(listbox, item) end
function ScreenBase:OnDefaultBeforeDestroy() end

function ScreenBase:OnDefaultButtonPress(name)
  PlaySound("click")
  self:OnButton(name)
end

-- Game.buttonHover tells a level's cursor logic that a button has the mouse.
function ScreenBase:OnDefaultButtonMouseEnter(name)
  if Game.buttonHover ~= name then
    PlaySound("hover")
  end
  Game.buttonHover = name
  APP:SetCustomCursor("CursorActive")
end

function ScreenBase:OnDefaultButtonMouseLeave(name)
  if Game.buttonHover == name then
    Game.buttonHover = nil
    APP:SetCustomCursor("CursorDefault")
  end
end

-- Building blocks shared by the screens.
UI = UI or {}

-- A picture centred at (x, y).
function UI.Picture(screen, texture, x, y, z)
  local picture = screen:CreateAnimation(texture)
  picture:SetXY(x, y)
  picture:SetZ(z or 0)
  return picture
end

-- A line of text centred at (x, y); align 0 puts its left end there.
function UI.Text(screen, font, text, x, y, color, align)
  local entity = CreateTextEntityWOLocalization(font, text)
  entity:AttachTo(screen)
  entity:SetXY(x, y)
  entity:SetZ(5)
  entity:SetColor(color or COLOR_TEXT)
  entity:SetHighlightColor(color or COLOR_TEXT)
  if align then
    entity:SetTextAlignment(align)
  end
  return entity
end

-- The ellipsis of the game's code page.
local ELLIPSIS = "\133"

-- The text as it fits in width points when drawn as the text entity measure
-- draws it: whole when it fits, else cut short with an ellipsis. Names are
-- one byte a character, so they are cut between any two bytes.
function UI.FitText(measure, text, width)
  if measure:GetWidth(text) <= width then
    return text
  end
  local cut = #text
  repeat
    cut = cut - 1
    local shortened = text:sub(1, cut):gsub("%s+$", "") .. ELLIPSIS
    if measure:GetWidth(shortened) <= width then
      return shortened
    end
  until cut == 0
  return ELLIPSIS
end

function UI.Label(screen, font, key, x, y, color, align)
  return UI.Text(screen, font, GetString(key), x, y, color, align)
end

-- Text wrapped in a box of the given size, centred on (x, y).
function UI.Paragraph(screen, font, text, x, y, width, height, color)
  local entity = UI.Text(screen, font, text, x, y - height / 2, color)
  entity:SetTextAlignment(2 + 8)
  entity:SetBorderSize(width, height)
  return entity
end

local BUTTON_SPRITES = { big = "Button", small = "Small", hint = "Hint", scrollUp = "ScrollUp",
                         scrollDown = "ScrollDown" }

-- A button reporting to the screen; key names its caption in the string table.
function UI.Button(screen, kind, name, x, y, key)
  local sprites = BUTTON_SPRITES[kind]
  local button = CreateButton(sprites .. "Up", sprites .. "Over", sprites .. "Down", name, screen)
  button:AttachTo(screen)
  button:SetXY(x, y)
  button:SetZ(10)
  if key then
    button:SetTitle(GetString(key))
    local caption = button:GetCaption()
    caption:SetFont(kind == "big" and MENU_FONT or MAIN_FONT)
    caption:SetColor(COLOR_TEXT)
    caption:SetHighlightColor(COLOR_HIGHLIGHT)
  end
  return button
end

-- The usual backdrop of the menus: the night sky, and a frame when asked.
function UI.Backdrop(screen, withDialog)
  UI.Picture(screen, "data/texture/menu/background.png", 512, 384, 0)
  if withDialog then
    UI.Picture(screen, "data/texture/ui/dialog.png", 512, 400, 1)
  end
end
