-- Overlapping buttons under the mouse; each one's enter and leave handlers
-- and the screen's listener calls destroy every button, make a hundred new
-- ones under the mouse, re-parent some and move the mouse, while the
-- engine walks its list of controls to decide the hover.

CSwarm = Class(ScreenBase)

local buttons = {}
local made = 0

local function MakeButton(screen, i)
  made = made + 1
  local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "sw" .. made, screen)
  b:AttachTo(screen)
  b:UseRectTestpointOnly(true)
  b:SetRect(0, 0, 400, 300)
  b:SetXY(500, 400)
  b:SetZ(i % 5)
  b:SetLayer(1 + i % 3)
  b:SetEventHandlerOnEnter("SwarmChurn")
  b:SetEventHandlerOnLeave("SwarmChurn")
  table.insert(buttons, b)
  return b
end

function SwarmChurn()
  if made > 3000 or not SWARM then return end
  local old = buttons
  buttons = {}
  for i, b in ipairs(old) do
    if i % 2 == 0 then pcall(b.Destroy, b) end
  end
  for i = 1, 100 do MakeButton(SWARM.screen, i) end
  for i, b in ipairs(old) do
    if i % 3 == 0 then pcall(b.AttachTo, b, buttons[1]) end
  end
  MouseHolder:SetXY(500 + (made % 7), 400)
end

function CSwarm:Build()
  SWARM = self
  for i = 1, 20 do MakeButton(self.screen, i) end
end

function CSwarm:OnDefaultButtonMouseEnter(name) SwarmChurn() end
function CSwarm:OnDefaultButtonMouseLeave(name) SwarmChurn() end

Attack.Start(function()
  local screen = Attack.Screen("CSwarm")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  Attack.After(2, function() MouseHolder:SetXY(500, 400) end)
  Attack.After(4, function() MouseHolder:SetXY(5, 5) end)
  Attack.After(5, function() MouseHolder:SetXY(500, 400) end)
  Attack.After(7, function()
    Log("buttons made " .. made)
    SWARM = nil
    Attack.End()
  end)
end)
