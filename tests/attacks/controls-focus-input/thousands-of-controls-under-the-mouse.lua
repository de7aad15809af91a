-- Fifteen hundred controls lie under the mouse at once, on a few layers and
-- equal Z, so every one of them walks all the others each frame; a part of
-- them is destroyed and made again every frame from the winners' handlers.

local controls = {}
local entered = 0

function FloodEnter()
  entered = entered + 1
  for i = 1, 10 do
    local c = table.remove(controls)
    if c then
      pcall(c.Destroy, c)
    end
  end
  for i = 1, 10 do
    local b = CreateButton("", "", "", "again", nil)
    b:SetRect(0, 0, 1024, 768)
    b:SetXY(512, 384)
    b:SetEventHandlerOnEnter("FloodEnter")
    table.insert(controls, b)
  end
end

Attack.Start(function()
  for i = 1, 1500 do
    local b = CreateButton("", "", "", "flood" .. i, nil)
    b:SetRect(0, 0, 1024, 768)
    b:SetXY(512, 384)
    b:SetLayer(i % 3)
    b:SetEventHandlerOnEnter("FloodEnter")
    table.insert(controls, b)
  end
  for f = 1, 6 do
    Attack.After(f, function()
      MouseHolder:SetXY(500 + f, 384)
    end)
  end
  Attack.After(8, function()
    Log(entered .. " enters among " .. #controls .. " controls")
    Attack.End()
  end)
end)
