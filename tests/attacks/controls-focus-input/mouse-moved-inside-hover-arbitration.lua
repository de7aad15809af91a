-- Buttons whose enter and leave handlers move the mouse (through the mouse
-- holder) to another button and back, from inside the hover walk of the
-- button being updated, so that each control updated later in the frame
-- sees another mouse; the holder itself is re-made current by SetXY calls
-- from a screen that is updated before and after the buttons.

CMover = Class(ScreenBase)

local buttons = {}
local moves = 0
local spots = { { 150, 200 }, { 450, 200 }, { 750, 200 }, { 150, 500 }, { 450, 500 }, { 750, 500 } }

function MoveOn()
  moves = moves + 1
  local spot = spots[moves % #spots + 1]
  MouseHolder:SetXY(spot[1], spot[2])
  if moves % 7 == 0 then
    MouseHolder:SetXY(0 / 0, 0 / 0)
  end
end

function CMover:Update(dt)
  local spot = spots[(moves + 3) % #spots + 1]
  MouseHolder:SetXY(spot[1], spot[2])
end

Attack.Start(function()
  local first = Attack.Screen("CMover")
  first:ScreenShow()
  for i, spot in ipairs(spots) do
    for layer = 1, 3 do
      local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "m" .. i, nil)
      b:SetXY(spot[1], spot[2])
      b:SetRect(spot[1] - 100, spot[2] - 100, 200, 200)
      b:SetLayer(layer)
      b:UseRectTestpointOnly(true)
      b:SetEventHandlerOnEnter("MoveOn")
      b:SetEventHandlerOnLeave("MoveOn")
      table.insert(buttons, b)
    end
  end
  -- A second mover, updated after the buttons.
  Attack.After(1, function()
    local last = Attack.Screen("CMover")
    last:ScreenShow()
  end)
  Attack.After(20, function()
    Log(moves .. " moves")
    Attack.End()
  end)
end)
