-- Level screens built by their constructor, not load_level, several at once,
-- so the global play field is replaced; objects are made on old and new
-- fields and moved between them, and the levels go in mixed order.

local T = "data/texture/scenes/hall/watch.png"
CDirect = Class()
function CDirect:init() self.field = play_field end
function CDirect:OnDefaultLoaded() end
function CDirect:OnDefaultUpdate() end

Attack.Start(function()
  local levels, fields = {}, {}
  for i = 1, 5 do
    levels[i] = CLevelScreen("CDirect", Attack.EMPTY_FILE)
    fields[i] = play_field
    fields[i]:CreateObject("same", CreateAnimationByTextureName(T), 0, 0, 1, 0, 1, 1)
  end
  for i = 1, 5 do
    local o = fields[i]:GetObject("same")
    fields[i % 5 + 1]:GetLevelScreen():RegisterGameObject(o)
    o:AttachTo(fields[(i + 1) % 5 + 1])
    GM:SetCurrentScreen(levels[i])
  end
  Attack.After(1, function()
    levels[3]:DestroySelf()
    fields[1]:Destroy()
    for i = 1, 5 do
      pcall(function() fields[i]:DeleteObject("same") end)
      pcall(function() fields[i]:CreateObject("same", CreateAnimationByTextureName(T), 0, 0, 1, 0, 1, 1) end)
    end
  end)
  Attack.After(2, function()
    for i = 1, 5 do pcall(function() levels[i]:DestroySelf() end) end
    pcall(function() play_field:GetName() end)
  end)
  Attack.After(4, Attack.End)
end)
