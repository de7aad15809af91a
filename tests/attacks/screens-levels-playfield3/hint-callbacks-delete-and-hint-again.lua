-- The hint callbacks delete the listed objects, destroy the level and ask for
-- another hint from inside the hint, with the list kept past the call.

local BG = "data/texture/scenes/hall/door.png"
CHintLvl = Class()
function CHintLvl:init() end
function CHintLvl:OnDefaultLoaded() end
local kept, depth = nil, 0
function GetAdditionalHintObjects(list)
  kept = list
  for i = 1, 5 do list:push_back("o" .. i) end
  list:push_back("nothing")
  if depth == 3 then play_field:DeleteObject("o2") end
end
function PlayHintComposition(object)
  depth = depth + 1
  if depth < 50 then
    play_field:DeleteObject(object:GetName())
    play_field:Hint()
  elseif depth == 50 then
    play_field:GetLevelScreen():DestroySelf()
    play_field:Hint()
  end
  pcall(object.SetXY, object, 1, 1)
end

Attack.Start(function()
  load_level("CHintLvl", Attack.EMPTY_FILE)
  for i = 1, 60 do
    play_field:CreateObject("o" .. (i % 6), CreateAnimationByTextureName(BG), i, i, 1, 0, 1, 1)
  end
  local f = play_field
  Attack.After(1, function() for i = 1, 60 do pcall(f.Hint, f) end end)
  Attack.After(3, function() pcall(f.Hint, f); if kept then pcall(function() kept:push_back("x") end) end end)
  Attack.After(5, Attack.End)
end)
