-- Base of the hidden-object levels. A level lists its items: things to find,
-- a tool to pick up, a piece of the amulet (the collection that spans the
-- levels), and scene objects that react to a tool or open the way on.
-- Found items are kept in the player's game state under the level's tag, so
-- a level left and entered again goes on where it was.
--
-- item fields: name, texture, x, y, z, angle, scale, kind ("find", "tool",
-- "piece", "door", "target", "prop"), key (its name in the string table),
-- tool (for kind "tool"), say (a line shown when it is clicked; for a door,
-- while it is shut), listed (shown in the panel; default true for find, tool
-- and piece), hidden (created later by the level).

LevelBase = Class()

local LISTED = { find = true, tool = true, piece = true }
-- Seconds a line stays over the scene before it fades.
local LINE_SECONDS = 3

function LevelBase:init(className)
  self.className = className
  self.field = play_field
  self.screen = self.field:GetLevelScreen()
  self.byName = {}
  self.dying = {}
  self.titleTime = 0
  LEVEL = self
  Game.level = self

  UI.Picture(self.screen, self.background, 512, 320, 0)
  for _, item in ipairs(self.items) do
    self.byName[item.name] = item
    if item.listed == nil then
      item.listed = LISTED[item.kind] or false
    end
    if not self:IsFound(item.name) and not item.hidden then
      self:CreateItem(item)
    end
  end
  self:Build()

  if PANEL then
    PANEL:SetItems(self)
  end
  self.title = UI.Label(self.screen, COMICS_FONT, self.titleKey, 512, 34, COLOR_TITLE)
  self.title:SetZ(70)
  Game.PlayMusic("level")
  Game.PlayAmbient("night")
end

-- Level-specific set-up after the items exist.
function LevelBase:Build() end
-- Called when every listed item is found.
function LevelBase:OnAllFound() end
-- A tool used on an object; true when the level takes it.
function LevelBase:ApplyTool(tool, object) return false end

function LevelBase:IsFound(name)
  return Game.HasValue("Found", name, self.tag)
end

function LevelBase:CreateItem(item)
  local animation = CreateAnimationByTextureName(item.texture)
  local object = self.field:CreateObject(item.name, animation, item.x, item.y, item.z or 2, item.angle or 0,
                                         item.scale or 1, item.scale or 1)
  if item.kind == "piece" then
    object:AddParticleSystem("data/particles/sparkle.psi", "ParticleSparkle", true)
  end
  return object
end

function LevelBase:Remaining()
  local left = {}
  for _, item in ipairs(self.items) do
    if item.listed and not self:IsFound(item.name) then
      table.insert(left, item)
    end
  end
  return left
end

-- Each find is saved at once: a game that ends in the middle of a level
-- loses at most the click that ended it.
function LevelBase:MarkFound(name)
  Game.AddValue("Found", name, self.tag)
  if PANEL then
    PANEL:MarkFound(name)
  end
  if #self:Remaining() == 0 then
    Log("all found in " .. self.tag)
    self:OnAllFound()
  end
  GM:SavePlayers()
end

-- The object fades and grows, sparkles, and is gone after a moment.
function LevelBase:Vanish(object, name)
  self.field:IgnoreOnTestPoint(name)
  local effector = CreateAnimationEffector()
  effector:AttachTo(object)
  local scale = object:GetScale()
  effector:SetKey(4, 0, 1)
  effector:SetKey(4, 0.6, 0)
  effector:SetKey(5, 0, scale)
  effector:SetKey(5, 0.6, scale * 1.6)
  effector:Play()
  self:Sparkle(object:GetScrX(), object:GetScrY())
  table.insert(self.dying, { name = name, time = 0.7 })
end

function LevelBase:Sparkle(x, y)
  local sparks = CreateParticleSystemEntity("data/particles/sparkle.psi", "ParticleSparkle")
  sparks:AttachTo(self.screen)
  sparks:SetXY(x, y)
  sparks:SetZ(60)
  sparks:GetParticleSystem():Fire()
  table.insert(self.dying, { entity = sparks, time = 1.5, stop = 0.6 })
end

function LevelBase:Collect(object, item)
  if item.kind == "tool" then
    -- The play field reports it back as OnDefaultToolFound.
    self.field:OnToolFound(item.tool, object)
    return
  end
  PlaySound(item.kind == "piece" and "collect" or "found")
  self:Unsay(item.name)
  self:Vanish(object, item.name)
  if item.kind == "piece" and META then
    META:AddPiece(item.name)
  end
  self:MarkFound(item.name)
end

-- A line over the scene for a few seconds (the level's title at first).
-- It answers a click on the named object, and goes as soon as that object
-- changes (Unsay).
function LevelBase:Say(key, about)
  self.title:SetText(GetString(key))
  self.title:SetOpacity(1)
  self.titleTime = 0
  self.saidAbout = about
end

function LevelBase:Unsay(about)
  if about ~= nil and self.saidAbout == about then
    self.saidAbout = nil
    self.title:SetOpacity(0)
    self.titleTime = LINE_SECONDS + 1
  end
end

function LevelBase:DropTool()
  if self.field:GetTool() ~= "" then
    self.field:SetTool("")
    if INVENTORY then
      INVENTORY:ShowSelected("")
    end
  end
end

-- Engine callbacks on the level object.

function LevelBase:OnDefaultLoaded()
  Log("level loaded: " .. self.tag)
  GM:SavePlayers()
end

function LevelBase:OnDefaultDestroy()
  Log("level closed: " .. self.tag)
  if LEVEL == self then
    LEVEL = nil
  end
end

function LevelBase:OnDefaultButtonPress(name) end
function LevelBase:OnDefaultMouseMove(previous, current) end
function LevelBase:OnDefaultObjectMouseEnter(object) end
function LevelBase:OnDefaultObjectMouseLeave(object) end
function LevelBase:OnDefaultObjectMouseUp(object) end

-- The cursor tells what a click would do: the tool in hand, a way on (or a
-- way still shut), an object that wants a tool, or a button or inventory
-- item to press.
function LevelBase:OnUpdateCursorOverObject(object)
  local cursor = "CursorDefault"
  local tool = self.field:GetTool()
  if tool ~= "" then
    cursor = "Cursor" .. tool
  elseif Game.buttonHover or self.screen:GetInventory():GetObjectUnderMouse() then
    cursor = "CursorActive"
  elseif self.screen:GetMetaInventory():GetObjectUnderMouse() then
    cursor = "CursorGlass"
  elseif object then
    local item = self.byName[object:GetName()]
    if item and item.kind == "door" then
      cursor = self.doorOpen and "CursorDoorRight" or "CursorDoorShut"
    elseif item and item.kind == "target" then
      cursor = "CursorGlass"
    end
  end
  APP:SetCustomCursor(cursor)
end

function LevelBase:OnDefaultUpdate(dt)
  for i = #self.dying, 1, -1 do
    local entry = self.dying[i]
    entry.time = entry.time - dt
    if entry.stop and entry.time < entry.stop then
      entry.entity:GetParticleSystem():Stop(false)
      entry.stop = nil
    end
    if entry.time <= 0 then
      table.remove(self.dying, i)
      if entry.name then
        if self.field:HasObject(entry.name) then
          self.field:DeleteObject(entry.name)
        end
      else
        entry.entity:Destroy()
      end
    end
  end
  if self.title then
    self.titleTime = self.titleTime + dt
    if self.titleTime > LINE_SECONDS then
      self.title:SetOpacity(math.max(0, 1 - (self.titleTime - LINE_SECONDS)))
    end
  end
  Game.CommonKeys()
  if Game.TakeKey(KEY_ESCAPE) then
    Game.LeaveLevel()
  end
end

-- Called as (tool, object) over an object, and as ("") on empty space. A
-- click on the tool's own slot puts it back.
function LevelBase:OnDefaultToolApply(tool, object)
  if object == nil then
    if self.field:GetTool() ~= "" and Game.TakeClick() then
      local mouse = GetMousePos()
      PlaySound((INVENTORY and INVENTORY:IsOverSlot(mouse.x, mouse.y)) and "click" or "wrong")
      self:DropTool()
    end
    return
  end
  local name = object:GetName()
  if self:ApplyTool(tool, object) then
    self:Unsay(name)
  else
    PlaySound("wrong")
    self:Say("TOOL_DOES_NOT_FIT", name)
    self:DropTool()
  end
end

function LevelBase:OnObjectMouseDown(object, button)
  if button ~= 1 then
    return
  end
  local name = object:GetName()
  local item = self.byName[name]
  if not item or self:IsFound(name) then
    return
  end
  if item.kind == "door" then
    if self.doorOpen then
      PlaySound("click")
      Game.NextLevel()
    else
      PlaySound("wrong")
      self:Say(item.say, name)
    end
  elseif item.say then
    PlaySound("wrong")
    self:Say(item.say, name)
  elseif LISTED[item.kind] then
    self:Collect(object, item)
  end
end

function LevelBase:OnDefaultToolFound(object)
  local item = self.byName[object:GetName()]
  if not item then
    return
  end
  PlaySound("collect")
  Game.AddValue("Tools", item.tool, "Inventory")
  if INVENTORY then
    INVENTORY:Refresh()
  end
  self:Vanish(object, item.name)
  self:MarkFound(item.name)
end

-- Hints: the listed items still in the scene, and whatever the level adds.
function LevelBase:FillHints(names)
  for _, item in ipairs(self:Remaining()) do
    if self.field:HasObject(item.name) then
      names:push_back(item.name)
    end
  end
  self:AddHints(names)
end

function LevelBase:AddHints(names) end

-- A glow that closes in on the object, then fades. The glow hangs from the
-- sequence, which stands on the object, and turns and scales about its centre.
function LevelBase:PlayHint(object)
  local sequence = CreateCompositionSequence()
  local glow = CreateCompositionElement("data/texture/ui/hintglow.png")
  local picture = glow:GetTexture()
  glow:SetParentElement(sequence)
  if picture then
    glow:SetHotSpot(picture:GetWidth() / 2, picture:GetHeight() / 2)
  end
  self.hinted = object:GetName()
  local keys = glow:GetEffector()
  keys:SetKey(4, 0, 0)
  keys:SetKey(4, 0.4, 1)
  keys:SetKey(4, 1.8, 1)
  keys:SetKey(4, 2.4, 0)
  keys:SetKey(5, 0, 2.5)
  keys:SetKey(5, 0.8, 1.0)
  keys:SetKey(5, 1.3, 1.2)
  keys:SetKey(5, 1.8, 1.0)
  sequence:AddElement(glow)
  sequence:SetDuration(2.4)
  sequence:SetDestroysOnEnd(true)
  sequence:SetEndAction("OnHintDone", self)
  sequence:AttachTo(self.screen)
  sequence:SetXY(object:GetScrX(), object:GetScrY())
  sequence:SetZ(65)
  sequence:Play()
  PlaySound("hint")
end

function LevelBase:OnHintDone()
  Log("hint shown")
end
