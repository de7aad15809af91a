-- attack: time-limit 60
-- List boxes hold many long items while their line height is 0, a tiny
-- fraction, negative, NaN or infinite, with rectangles of huge, NaN and
-- negative size and scales of 0, NaN and huge: the drawing must neither
-- crash nor take seconds a frame.

CLists = Class(ScreenBase)

local frames = 0
local last = os.clock()
local boxes = {}
local heights = { 0, 1e-30, -1e-30, -5, 0 / 0, math.huge, -math.huge, 1e38 }
local sizes = { { 1e30, 1e30 }, { 0 / 0, 0 / 0 }, { -100, -100 }, { math.huge, math.huge }, { 300, 300 } }
local scales = { 1, 0, 0 / 0, 1e30, -1, 1e-30 }

function CLists:Build()
  local item = string.rep("W", 60)
  for i, h in ipairs(heights) do
    local box = CreateListBoxEntityEx("list" .. i, self.screen)
    box:AttachTo(self.screen)
    box:SetXY(512, 384)
    box:SetFont(MAIN_FONT)
    box:SetSelectFont(MAIN_FONT)
    local size = sizes[(i % #sizes) + 1]
    box:SetRectSize(size[1], size[2])
    box:SetLineHeight(h)
    box:SetScale(scales[(i % #scales) + 1])
    for n = 1, 6000 do box:AddItem(item, n) end
    box:SetSelectedPos(3000)
    box:SetDisplaySelectionUnderText(i % 2 == 0)
    table.insert(boxes, box)
  end
end

function CLists:Update(dt)
  frames = frames + 1
  local now = os.clock()
  Log(string.format("frame %d: %.2f s", frames, now - last))
  last = now
  for i, box in ipairs(boxes) do
    box:SetScale(scales[((i + frames) % #scales) + 1])
    box:SetLineHeight(heights[((i + frames) % #heights) + 1])
    box:GetSelectedName()
  end
  if frames == 6 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local screen = Attack.Screen("CLists")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
end)

-- Ends the game even when the screen above could not be made.
Attack.Start(function() Attack.After(40, Attack.End) end)
