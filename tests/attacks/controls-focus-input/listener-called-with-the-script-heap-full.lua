-- attack: app.ini ScriptMemoryLimit=16
-- The scripts fill their heap to its limit and then make a button report
-- to its listener screen (through the button's Go, while the mouse is on
-- it) and call its enter handler: the engine must push the button's long
-- name and the handler's long name into a heap that has no room left.

CFull = Class(ScreenBase)

local LONG = string.rep("N", 300)
local HANDLER = "H" .. string.rep("h", 300)
local entered, handled = 0, 0
local button

function CFull:OnDefaultButtonMouseEnter(name)
  entered = entered + 1
end

_G[HANDLER] = function()
  handled = handled + 1
end

local function Add(n)
  HOG[#HOG + 1] = string.rep("x", n)
end

local function AddTable()
  HOG[#HOG + 1] = {}
end

-- Fills the heap until not even a small table fits.
local function Fill()
  HOG = {}
  local size = 1024 * 1024
  while size >= 64 do
    if not pcall(Add, size) then
      size = math.floor(size / 2)
    end
  end
  while pcall(AddTable) do
  end
end

local function Empty()
  HOG = nil
  collectgarbage()
end

Attack.Start(function()
  local s = Attack.Screen("CFull")
  s:ScreenShow()
  button = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", LONG, s)
  button:SetRect(0, 0, 1024, 768)
  button:SetXY(512, 384)
  button:UseRectTestpointOnly(true)
  MouseHolder:SetXY(512, 384)
  -- The listener with the heap full.
  Attack.After(3, function()
    Fill()
    button:Stop()
    button:Go()
  end)
  Attack.After(4, Empty)
  -- The enter handler with the heap full.
  Attack.After(5, function()
    button:SetEventHandlerOnEnter(HANDLER)
    button:Stop()
    Fill()
    button:Go()
  end)
  Attack.After(6, Empty)
  Attack.After(7, function()
    Log("listener heard " .. entered .. ", handler ran " .. handled)
    Attack.End()
  end)
end)
