-- Three thousand buttons piled on one spot, most of them on the same layer
-- and Z, every third with enter and leave handlers that run a script, a few
-- above the rest and a few moved across the pile each frame. The mouse holder
-- puts the mouse on the pile, beside it and off it, and a leave handler nudges
-- it again in the middle of the frame. Each frame's hover stays cheap.

CPile = Class(ScreenBase)

local COUNT = 3000
local SPOTS = { { 512, 384 }, { 514, 386 }, { 512, 384 }, { 100, 100 }, { 512, 384 }, { 510, 382 } }

local frames = 0
local movers = {}
local nudges = 0
entered, left = 0, 0

function PileEnter()
  entered = entered + 1
end

function PileLeave()
  left = left + 1
  -- Every so often the mouse moves while the frame decides who has it.
  if left % 7 == 0 then
    nudges = nudges + 1
    MouseHolder:SetXY(512 + nudges % 3, 384)
  end
end

function CPile:Build()
  local s = self.screen
  for i = 1, COUNT do
    local button = UI.Button(s, "small", "pile" .. i, 512, 384)
    if i % 3 == 0 then
      button:SetEventHandlerOnEnter("PileEnter")
      button:SetEventHandlerOnLeave("PileLeave")
    end
    if i % 500 == 0 then
      button:SetZ(20 + i / 500)
    end
    if i % 250 == 0 then
      table.insert(movers, button)
    end
  end
end

function CPile:Update(dt)
  frames = frames + 1
  local spot = SPOTS[frames % #SPOTS + 1]
  MouseHolder:SetXY(spot[1], spot[2])
  for k, button in ipairs(movers) do
    button:SetXY(512 + ((frames + k) % 5 - 2) * 4, 384)
  end
end

Attack.Start(function()
  local screen = Attack.Screen("CPile")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  Attack.After(12, function()
    Log(string.format("%d buttons on one spot: %d frames, %d enters, %d leaves", COUNT, frames, entered, left))
  end)
  Attack.After(13, Attack.End)
end)
