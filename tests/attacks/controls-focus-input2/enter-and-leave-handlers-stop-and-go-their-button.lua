-- A button's enter handler and its screen's enter call stop the button
-- (which calls its leave handler) and the leave handler starts it again
-- (which, the mouse being over it, calls the enter handler): each hover
-- change calls the other without end.

CStopGo = Class(ScreenBase)

function CStopGo:Build()
  local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "stopgo", self.screen)
  b:AttachTo(self.screen)
  b:UseRectTestpointOnly(true)
  b:SetRect(0, 0, 300, 200)
  b:SetXY(400, 400)
  b:SetZ(20)
  b:SetEventHandlerOnEnter("StopGoEnter")
  b:SetEventHandlerOnLeave("StopGoLeave")
  STOPGO = b
end

local calls = 0
function StopGoEnter()
  calls = calls + 1
  STOPGO:Stop()
end

function StopGoLeave()
  calls = calls + 1
  STOPGO:Go()
end

function CStopGo:OnDefaultButtonMouseEnter(name)
  calls = calls + 1
  STOPGO:Stop()
end

Attack.Start(function()
  local screen = Attack.Screen("CStopGo")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  Attack.After(2, function() MouseHolder:SetXY(400, 400) end)
  Attack.After(4, function() MouseHolder:SetXY(10, 10) end)
  Attack.After(5, function() MouseHolder:SetXY(400, 400) end)
  Attack.After(7, function()
    Log("hover handlers ran " .. calls .. " times")
    Attack.End()
  end)
end)
