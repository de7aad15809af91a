-- The panel under every level: the items still to find, the hint (which
-- needs a while to recharge) and the way back to the menu. What is left of
-- the recharge is kept for each player, and goes on from there in the next
-- level entered: a hint that is ready stays ready.

CPanel = Class(ScreenBase)

-- The list's frame holds three rows between y 661 and 757: three columns
-- keep a level's eight items in them.
local COLUMNS = { 360, 500, 640 }
local FIRST_ROW = 683
local ROW = 26

function CPanel:Build()
  local s = self.screen
  UI.Picture(s, "data/texture/ui/panel.png", 512, PANEL_CENTER_Y, 40)
  UI.Label(s, INVENTORY_FONT, "PANEL_FIND", 220, FIRST_ROW, COLOR_TITLE, 0):SetZ(45)
  self.menu = UI.Button(s, "small", "menu", 100, PANEL_CENTER_Y + 4, "PANEL_MENU")
  self.menu:SetZ(45)
  self.hint = UI.Button(s, "hint", "hint", 950, PANEL_CENTER_Y, nil)
  self.hint:SetZ(45)
  self.hintLabel = UI.Label(s, INVENTORY_FONT, "PANEL_HINT", 950, 754, COLOR_TEXT)
  self.hintLabel:SetZ(46)
  self.texts = {}
  local player = GM:GetCurrPlayer()
  self.player = player and player.name or ""
  Game.hintRecharge = Game.hintRecharge or {}
  PANEL = self
  self:SetRecharge(Game.hintRecharge[self.player] or 0)
end

-- The player's recharge is kept as it changes, by the panel on show only:
-- the next level's panel is built before the last one goes, and takes up the
-- recharge from where it is.
function CPanel:SetRecharge(seconds)
  self.recharge = seconds
  if PANEL == self then
    Game.hintRecharge[self.player] = seconds
  end
  self.hint:SetEnabled(seconds <= 0)
  if seconds > 0 then
    self.hintLabel:SetText(string.format("%d", math.ceil(seconds)))
  else
    self.hintLabel:SetText(GetString("PANEL_HINT"))
  end
end

-- The level tells the panel what there is to find.
function CPanel:SetItems(level)
  for _, text in pairs(self.texts) do
    text:Destroy()
  end
  self.texts = {}
  local index = 0
  for _, item in ipairs(level.items) do
    if item.listed then
      local x = COLUMNS[index % #COLUMNS + 1]
      local y = FIRST_ROW + math.floor(index / #COLUMNS) * ROW
      local text = UI.Label(self.screen, MAIN_FONT, item.key, x, y, COLOR_TEXT)
      text:SetZ(45)
      self.texts[item.name] = text
      if level:IsFound(item.name) then
        text:SetColor(COLOR_DONE)
      end
      index = index + 1
    end
  end
end

function CPanel:MarkFound(name)
  local text = self.texts[name]
  if text then
    text:SetColor(COLOR_DONE)
  end
end

function CPanel:OnButton(name)
  if name == "menu" then
    Game.LeaveLevel()
  elseif name == "hint" and self.recharge <= 0 and LEVEL then
    if play_field:Hint() then
      self:SetRecharge(HINT_RECHARGE)
    else
      PlaySound("wrong")
    end
  end
end

function CPanel:Update(dt)
  if self.recharge > 0 then
    self:SetRecharge(math.max(0, self.recharge - dt))
  end
end

function CPanel:OnDefaultBeforeDestroy()
  if PANEL == self then
    PANEL = nil
  end
end
