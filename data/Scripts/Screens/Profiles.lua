-- Who is playing: the list of players, a field for a new name, and buttons
-- to add, remove and choose a player. The list shows five lines at a time;
-- the arrows beside it (or the arrow keys) scroll it, and a name too wide for
-- its line shows shortened, with an ellipsis. A line under the buttons
-- answers the player; it goes as soon as what it answered has changed.
-- Opened from the main menu, the button at the bottom goes back there while
-- a player is chosen; at the first start, or with nobody chosen, there is no
-- menu to go back to, and it quits the game.

CProfiles = Class(ScreenBase)

local NAME_MAX = 16
local LINE = 34
local VISIBLE = 5
local LIST_X, LIST_Y = 512, 320
-- A line is drawn only when the next one would still fit, so the box is a
-- little taller than its lines.
local LIST_HEIGHT = VISIBLE * LINE + 2
-- The widest a line's text may be: the selection bar, less a margin.
local LINE_WIDTH = 360
local ARROW_X = 740

function CProfiles:Build()
  local s = self.screen
  UI.Backdrop(s, true)
  UI.Label(s, MENU_FONT, "PROFILES_TITLE", 512, 200, COLOR_TITLE)

  UI.Picture(s, "data/texture/ui/list.png", LIST_X, LIST_Y, 4)
  self.list = CreateListBoxEntityEx("players", s)
  self.list:AttachTo(s)
  self.list:SetXY(LIST_X, LIST_Y)
  self.list:SetRectSize(380, LIST_HEIGHT)
  self.list:SetZ(5)
  self.list:SetFont(PLAYER_LIST_FONT)
  self.list:SetLineHeight(LINE)
  self.list:SetColor("FFF3E9D2")
  self.list:SetSelectSprite(GetAnimation("UiSelect"))
  self.list:SetDisplaySelectionUnderText(true)
  -- Measures the lines as the list draws them: at its own scale, not at the
  -- font's.
  self.lineMeasure = UI.Text(s, PLAYER_LIST_FONT, "", LIST_X, LIST_Y)
  self.lineMeasure:SetVisible(false)
  self.lineMeasure:SetScale(1 / PLAYER_LIST_SCALE)
  self.first = 0
  self.up = UI.Button(s, "scrollUp", "up", ARROW_X, LIST_Y - 44, nil)
  self.down = UI.Button(s, "scrollDown", "down", ARROW_X, LIST_Y + 44, nil)

  UI.Label(s, MAIN_FONT, "PROFILES_ENTER_NAME", 512, 440)
  UI.Picture(s, "data/texture/ui/field.png", 512, 490, 4)
  self.field = CreateTextField()
  self.field:AttachTo(s)
  self.field:SetXY(512, 490)
  self.field:SetZ(6)
  self.field:SetRect(322, 467, 380, 46)
  self.field:SetAttribute("Font name", MAIN_FONT)
  self.field:SetEditable(true)
  self.field:SetMaxLength(NAME_MAX)
  -- Names may hold accented letters. The field's Cyrillic switch lets in
  -- every byte from 0xC0, which in the game's code page (Windows-1252) are
  -- the characters from A grave to y diaeresis; the game's fonts draw each
  -- of them.
  self.field:SetAcceptsCyrillicCharacters(true)
  self.field:SetAction("AddFromField", self)

  UI.Button(s, "small", "add", 322, 562, "PROFILES_ADD")
  self.delete = UI.Button(s, "small", "delete", 512, 562, "PROFILES_DELETE")
  self.play = UI.Button(s, "small", "play", 702, 562, "PROFILES_PLAY")
  self.status = UI.Text(s, MAIN_FONT, "", 512, 608, COLOR_HIGHLIGHT)
  -- The screen can always be left: Back or Quit (see Fill).
  self.leave = UI.Button(s, "small", "leave", 512, 706, "MENU_QUIT")

  PROFILES = self
  self:Fill()
  Game.PlayMusic("menu")
  Game.PlayAmbient("night")
end

function CProfiles:OnDefaultBeforeDestroy()
  if PROFILES == self then
    PROFILES = nil
  end
end

-- The players again, scrolled so that the current one is in view.
function CProfiles:Fill()
  local players = GM:GetPlayers()
  local current = GM:GetCurrPlayer()
  self.selected = nil
  for i = 0, players:size() - 1 do
    if current and players:get(i).name == current.name then
      self.selected = i
    end
  end
  if self.selected then
    self.first = math.min(self.first, self.selected)
    self.first = math.max(self.first, self.selected - VISIBLE + 1)
  end
  self:ShowLines()
  self.play:SetEnabled(current ~= nil)
  self.delete:SetEnabled(current ~= nil)
  self.leave:SetTitle(GetString(self:CanGoBack() and "PROFILES_BACK" or "MENU_QUIT"))
end

function CProfiles:CanGoBack()
  return Game.profilesFromMenu and GM:GetCurrPlayer() ~= nil
end

-- The lines from the first shown on; the arrows only when there is more.
function CProfiles:ShowLines()
  local players = GM:GetPlayers()
  local count = players:size()
  self.first = math.max(0, math.min(self.first, count - VISIBLE))
  self.list:RemoveAllItems()
  for i = self.first, math.min(count, self.first + VISIBLE) - 1 do
    self.list:AddItem(UI.FitText(self.lineMeasure, players:get(i).name, LINE_WIDTH), i)
    if i == self.selected then
      self.list:SetSelectedPos(i - self.first)
    end
  end
  local scrolls = count > VISIBLE
  self.up:SetVisible(scrolls)
  self.down:SetVisible(scrolls)
  self.up:SetEnabled(self.first > 0)
  self.down:SetEnabled(self.first + VISIBLE < count)
end

function CProfiles:Scroll(lines)
  self.first = self.first + lines
  self:ShowLines()
end

-- What a message answers: the name typed, or the player chosen.
function CProfiles:TypedName()
  return self.field:GetText()
end

function CProfiles:ChosenName()
  local current = GM:GetCurrPlayer()
  return current and current.name or ""
end

-- Shows the text of key (nothing for nil); about names the method whose
-- value the message answers, so that it goes once that value changes.
function CProfiles:Say(key, about)
  self.status:SetText(key and GetString(key) or "")
  self.about = key and about
  self.answered = self.about and self[self.about](self)
end

function CProfiles:AddFromField()
  local name = self.field:GetText():gsub("^%s+", ""):gsub("%s+$", "")
  if name == "" then
    self:Say("PROFILES_NAME_EMPTY", "TypedName")
  elseif not GM:AddPlayer(name) then
    self:Say("PROFILES_NAME_TAKEN", "TypedName")
  else
    GM:SetCurrPlayer(name)
    GM:SavePlayers()
    Log("player added: " .. name)
    self.field:SetText("")
    self:Say(nil)
    self:Fill()
  end
end

-- The list box reports a press without the line pressed, and its selection
-- is the line's text, which may be shortened: the player is the one on the
-- line under the mouse (a press below the last line keeps the old one).
function CProfiles:OnListboxClicked(listbox, item)
  local line = math.floor((GetMousePos().y - (LIST_Y - LIST_HEIGHT / 2)) / LINE)
  local players = GM:GetPlayers()
  local index = self.first + line
  if line < 0 or line >= VISIBLE or index >= players:size() then
    return
  end
  local name = players:get(index).name
  local current = GM:GetCurrPlayer()
  if current == nil or current.name ~= name then
    GM:SetCurrPlayer(name)
    GM:SavePlayers()
    self:Say(nil)
    self:Fill()
  end
end

-- A player's progress goes only once the question is answered yes.
function CProfiles:AskRemove(name)
  local question = string.format(GetString("PROFILES_REMOVE_QUESTION"), name)
  Game.Ask(GetString("PROFILES_REMOVE_CAPTION"), question, function()
    if GM:DeletePlayer(name) then
      GM:SavePlayers()
      Log("player deleted: " .. name)
    end
    -- The screen may have gone meanwhile.
    if PROFILES == self then
      self:Fill()
    end
  end)
end

function CProfiles:OnButton(name)
  if name == "add" then
    self:AddFromField()
  elseif name == "delete" then
    -- The chosen player, brought into view should the list have scrolled.
    local current = GM:GetCurrPlayer()
    if current then
      self:Fill()
      self:AskRemove(current.name)
    elseif GM:GetProfilesCount() == 0 then
      self:Say("PROFILES_NOBODY_TO_REMOVE", "ChosenName")
    else
      self:Say("PROFILES_CHOOSE_TO_REMOVE", "ChosenName")
    end
  elseif name == "play" then
    if GM:GetCurrPlayer() then
      Game.ShowMainMenu()
    else
      self:Say("PROFILES_CHOOSE", "ChosenName")
    end
  elseif name == "up" then
    self:Scroll(-1)
  elseif name == "down" then
    self:Scroll(1)
  elseif name == "leave" then
    if self:CanGoBack() then
      Game.ShowMainMenu()
    else
      GM:SavePlayers()
      APP:PerformExit()
    end
  end
end

-- A message goes once what it answered has changed; a field that has just
-- become full says so (typing stops there).
function CProfiles:WatchMessages()
  if self.about and self[self.about](self) ~= self.answered then
    self:Say(nil)
  end
  local typed = self:TypedName()
  if typed ~= self.lastTyped then
    self.lastTyped = typed
    if #typed >= NAME_MAX then
      self:Say("PROFILES_NAME_FULL", "TypedName")
    end
  end
end

function CProfiles:Update(dt)
  self:WatchMessages()
  if Game.TakeKey(KEY_UP) then
    self:Scroll(-1)
  elseif Game.TakeKey(KEY_DOWN) then
    self:Scroll(1)
  elseif Game.TakeKey(KEY_ESCAPE) and GM:GetCurrPlayer() then
    Game.ShowMainMenu()
  end
end
