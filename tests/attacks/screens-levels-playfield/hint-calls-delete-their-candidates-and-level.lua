-- The play field's hint asks the scripts for candidates: the scripts name
-- objects, then delete them in the same call, keep the list past the call,
-- ask for another hint from inside (nested), and from PlayHintComposition
-- delete the target, end the level and load another.

CHintLevel = Class()

local nested = 0
local asked, played = 0, 0
local keptLists = {}
local kept = {}

local function Opaque()
  return CreateAnimationByTextureName("data/texture/ui/dialog.png")
end

function CHintLevel:init(name)
  for i = 1, 5 do
    play_field:CreateObject("h" .. i, Opaque(), 50 * i, 100, i, 0, 1, 1)
  end
end
function CHintLevel:OnDefaultLoaded() end
function CHintLevel:OnDefaultDestroy() end
function CHintLevel:OnDefaultMouseMove(previous, now) end
function CHintLevel:OnUpdateCursorOverObject(object) end
function CHintLevel:OnDefaultUpdate(dt) end
function CHintLevel:OnDefaultObjectMouseEnter(object) end
function CHintLevel:OnDefaultObjectMouseLeave(object) end

function GetAdditionalHintObjects(names)
  asked = asked + 1
  table.insert(keptLists, names)
  for i = 1, 5 do
    names:push_back("h" .. i)
    names:push_back("missing" .. i)
  end
  play_field:DeleteObject("h2")
  nested = nested + 1
  if nested < 20 then
    play_field:Hint()
  end
  nested = nested - 1
  names:erase(0)
  pcall(names.erase, names, 1000)
  pcall(names.erase, names, -1)
  pcall(names.get, names, -5)
end

function PlayHintComposition(object)
  played = played + 1
  table.insert(kept, object)
  local field = play_field
  field:DeleteObject(object:GetName())
  object:Destroy()
  if nested == 0 then
    local level = field:GetLevelScreen()
    if level then
      level:DestroySelf()
    end
    load_level("CHintLevel", Attack.EMPTY_FILE)
    play_field:Hint()
  end
end

Attack.Start(function()
  load_level("CHintLevel", Attack.EMPTY_FILE)
  for i = 1, 4 do
    Attack.After(i, function()
      play_field:Hint()
      for _, list in ipairs(keptLists) do
        pcall(list.push_back, list, "late")
        pcall(list.clear, list)
        pcall(list.size, list)
      end
      for _, object in ipairs(kept) do
        pcall(object.SetXY, object, 0, 0)
      end
    end)
  end
  Attack.After(7, function()
    Log("hints asked: " .. asked .. ", played: " .. played)
    Attack.End()
  end)
end)
