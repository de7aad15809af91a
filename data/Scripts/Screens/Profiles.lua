-- Who is playing: the list of players, a field for a new name, and buttons
-- to add, remove and choose a player.

CProfiles = Class(ScreenBase)

function CProfiles:Build()
  local s = self.screen
  UI.Backdrop(s, true)
  UI.Label(s, MENU_FONT, "PROFILES_TITLE", 512, 200, COLOR_TITLE)

  UI.Picture(s, "data/texture/ui/list.png", 512, 320, 4)
  self.list = CreateListBoxEntityEx("players", s)
  self.list:AttachTo(s)
  self.list:SetXY(512, 320)
  self.list:SetRectSize(380, 170)
  self.list:SetZ(5)
  self.list:SetFont(PLAYER_LIST_FONT)
  self.list:SetLineHeight(34)
  self.list:SetColor("FFF3E9D2")
  self.list:SetSelectSprite(GetAnimation("UiSelect"))
  self.list:SetDisplaySelectionUnderText(true)

  UI.Label(s, MAIN_FONT, "PROFILES_ENTER_NAME", 512, 440)
  UI.Picture(s, "data/texture/ui/field.png", 512, 490, 4)
  self.field = CreateTextField()
  self.field:AttachTo(s)
  self.field:SetXY(512, 490)
  self.field:SetZ(6)
  self.field:SetRect(322, 467, 380, 46)
  self.field:SetAttribute("Font name", MAIN_FONT)
  self.field:SetEditable(true)
  self.field:SetMaxLength(16)
  self.field:SetAction("AddFromField", self)

  UI.Button(s, "small", "add", 322, 570, "PROFILES_ADD")
  UI.Button(s, "small", "delete", 512, 570, "PROFILES_DELETE")
  self.play = UI.Button(s, "small", "play", 702, 570, "PROFILES_PLAY")
  self.status = UI.Text(s, MAIN_FONT, "", 512, 630, COLOR_HIGHLIGHT)

  self:Fill()
  Game.PlayMusic("menu")
  Game.PlayAmbient("night")
end

function CProfiles:Fill()
  self.list:RemoveAllItems()
  local players = GM:GetPlayers()
  local current = GM:GetCurrPlayer()
  for i = 0, players:size() - 1 do
    local name = players:get(i).name
    self.list:AddItem(name, i)
    if current and current.name == name then
      self.list:SetSelectedPos(i)
    end
  end
  self.play:SetEnabled(current ~= nil)
end

function CProfiles:Say(key)
  self.status:SetText(key and GetString(key) or "")
end

function CProfiles:AddFromField()
  local name = self.field:GetText():gsub("^%s+", ""):gsub("%s+$", "")
  if name == "" then
    self:Say("PROFILES_NAME_EMPTY")
  elseif not GM:AddPlayer(name) then
    self:Say("PROFILES_NAME_TAKEN")
  else
    GM:SetCurrPlayer(name)
    GM:SavePlayers()
    Log("player added: " .. name)
    self.field:SetText("")
    self:Say(nil)
    self:Fill()
  end
end

-- The list box reports a press without the text of the line pressed; that
-- line is its selection (a press below the last line keeps the old one).
function CProfiles:OnListboxClicked(listbox, item)
  local name = self.list:GetSelectedName()
  local current = GM:GetCurrPlayer()
  if name ~= "" and (current == nil or current.name ~= name) then
    GM:SetCurrPlayer(name)
    GM:SavePlayers()
    self:Say(nil)
    self:Fill()
  end
end

function CProfiles:OnButton(name)
  if name == "add" then
    self:AddFromField()
  elseif name == "delete" then
    local selected = self.list:GetSelectedName()
    if selected ~= "" and GM:DeletePlayer(selected) then
      GM:SavePlayers()
      Log("player deleted: " .. selected)
      self:Fill()
    end
  elseif name == "play" then
    if GM:GetCurrPlayer() then
      Game.ShowMainMenu()
    else
      self:Say("PROFILES_CHOOSE")
    end
  end
end

function CProfiles:OnDefaultUpdate(dt)
  if Input_KeyDown(KEY_ESCAPE) and GM:GetCurrPlayer() then
    Game.ShowMainMenu()
  end
end
