-- The hall: six things to find, the key to the study, and one half of the
-- amulet. When all are found the study door lights up; until then a click
-- on it says what it waits for.

CLevelHall = Class(LevelBase)

local S = "data/texture/scenes/hall/"

CLevelHall.tag = "Hall"
CLevelHall.titleKey = "LEVEL_HALL"
CLevelHall.background = S .. "background.png"
CLevelHall.items = {
  { name = "candle", texture = S .. "candle.png", x = 420, y = 334, scale = 0.8, kind = "find", key = "ITEM_CANDLE" },
  { name = "apple", texture = S .. "apple.png", x = 585, y = 392, scale = 0.6, kind = "find", key = "ITEM_APPLE" },
  { name = "feather", texture = S .. "feather.png", x = 230, y = 322, angle = 80, scale = 0.6, kind = "find",
    key = "ITEM_FEATHER" },
  { name = "watch", texture = S .. "watch.png", x = 655, y = 215, scale = 0.45, kind = "find", key = "ITEM_WATCH" },
  { name = "teacup", texture = S .. "teacup.png", x = 715, y = 560, scale = 0.6, kind = "find", key = "ITEM_TEACUP" },
  { name = "bell", texture = S .. "bell.png", x = 130, y = 575, scale = 0.6, kind = "find", key = "ITEM_BELL" },
  { name = "key", texture = S .. "key.png", x = 470, y = 88, scale = 0.5, angle = -8, kind = "tool", tool = "Key",
    key = "ITEM_KEY" },
  { name = "amulet_left", texture = S .. "amulet_left.png", x = 520, y = 528, scale = 0.6, kind = "piece",
    key = "ITEM_AMULET" },
  { name = "door", texture = S .. "door.png", x = 845, y = 300, z = 1, kind = "door", say = "HALL_DOOR_SHUT" },
}

function CLevelHall:Build()
  self.doorOpen = false
  if #self:Remaining() == 0 then
    self:OpenDoor(true)
  else
    -- Unlit, yet it takes the mouse.
    local door = self.field:GetObject("door")
    door:SetOpacity(UNSEEN_OPACITY)
  end
end

function CLevelHall:OnAllFound()
  self:OpenDoor(false)
end

-- The door glows and pulses: the way to the study is open.
function CLevelHall:OpenDoor(atOnce)
  if self.doorOpen then
    return
  end
  self.doorOpen = true
  self:Unsay("door")
  local door = self.field:GetObject("door")
  local pulse = CreateAnimationEffector()
  pulse:AttachTo(door)
  pulse:SetKey(4, 0, atOnce and 0.5 or UNSEEN_OPACITY)
  pulse:SetKey(4, 1, 0.8)
  pulse:SetKey(4, 2, 0.5)
  pulse:SetMode(4 + 8)  -- loop, back and forth
  pulse:Play()
  if not atOnce then
    Timer("HallDoorOpened", 0.5, nil)
  end
end

function HallDoorOpened()
  PlaySound("unlock")
  Log("the study door is open")
end

function CLevelHall:AddHints(names)
  if self.doorOpen then
    names:push_back("door")
  end
end
