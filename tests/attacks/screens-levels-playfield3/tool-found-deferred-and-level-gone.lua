-- Tools reported found while the level's script object is still being made
-- (deferred to the play field's timer), for objects then deleted, re-made and
-- for a level destroyed before the timer runs; tool names of odd sizes.

local T = "data/texture/scenes/hall/key.png"
CToolLvl = Class()
local count = 0
function CToolLvl:init()
  for i = 1, 50 do
    local o = play_field:CreateObject("t" .. i, CreateAnimationByTextureName(T), 0, 0, 1, 0, 1, 1)
    play_field:OnToolFound("t" .. i, o)
    play_field:DeleteObject("t" .. i)
    if i % 2 == 0 then play_field:CreateObject("t" .. i, CreateAnimationByTextureName(T), 0, 0, 1, 0, 1, 1) end
  end
  play_field:OnToolFound("", nil)
  play_field:SetTool(string.rep("k", 100000))
end
function CToolLvl:OnDefaultLoaded() end
function CToolLvl:OnDefaultToolFound(o)
  count = count + 1
  if o then pcall(o.GetName, o) end
  if count == 5 then play_field:GetLevelScreen():DestroySelf() end
  if count < 100 then pcall(play_field.OnToolFound, play_field, "again", o) end
end

Attack.Start(function()
  load_level("CToolLvl", Attack.EMPTY_FILE)
  local t = play_field:GetTimer()
  Attack.After(1, function() pcall(t.Update, t, 1) end)
  Attack.After(3, function() pcall(t.Update, t, 1) end)
  Attack.After(5, Attack.End)
end)
