-- GetAdditionalHintObjects and PlayHintComposition, which the play field
-- calls from Hint, delete the candidates, keep and grow the list, destroy
-- the play field and the level, and call Hint again from inside.

CHinted = Class()
function CHinted:init()
  self.field = play_field
  for i = 1, 8 do
    self.field:CreateObject("h" .. i, CreateAnimation("data/texture/ui/dialog.png", 0, 0, 8, 8, 1, 0),
      i * 10, i * 10, i, 0, 1, 1)
  end
end
function CHinted:OnDefaultLoaded() end
function CHinted:OnDefaultDestroy() end

local mode = 0
local kept = {}
local depth = 0
function GetAdditionalHintObjects(list)
  table.insert(kept, list)
  for i = 1, 8 do list:push_back("h" .. i) end
  for i = 1, 2000 do list:push_back("h" .. (i % 9)) end
  if mode == 1 then play_field:DeleteObject("h1") end
  if mode == 2 then
    for object in play_field:GetObjects() do object:Destroy() end
  end
  if mode == 3 then list:clear() end
end
function PlayHintComposition(object)
  depth = depth + 1
  if depth < 100 then pcall(play_field.Hint, play_field) end
  local name = object:GetName()
  play_field:DeleteObject(name)
  pcall(object.SetXY, object, 0 / 0, 1 / 0)
  if mode == 4 then
    play_field:GetLevelScreen():DestroySelf()
    play_field:Destroy()
  end
end

Attack.Start(function()
  Attack.After(1, function()
    load_level("CHinted", Attack.EMPTY_FILE)
  end)
  for m = 0, 4 do
    Attack.After(2 + m, function()
      mode = m
      depth = 0
      for i = 1, 8 do
        play_field:CreateObject("h" .. i, CreateAnimation("data/texture/ui/dialog.png", 0, 0, 8, 8, 1, 0),
          i * 10, i * 10, i, 0, 1, 1)
      end
      Log("hint " .. m .. ": " .. tostring(play_field:Hint()))
    end)
  end
  Attack.After(8, function()
    for _, list in ipairs(kept) do pcall(function() list:push_back("x"); list:erase(0); list:get(5) end) end
    Attack.End()
  end)
end)
