-- A screen's buttons hide, show, stop, restart and destroy the screen from
-- their enter and leave handlers; the screen's own walk over its children
-- (Stop and Go of each) sets off more handlers that change the children
-- being walked: attach, detach and destroy buttons, give them new parents.

CShow = Class(ScreenBase)

local screen
local buttons = {}
local calls = 0

function ShowEnter()
  calls = calls + 1
  if calls > 500 then
    return
  end
  screen:ScreenHide()
  local b = buttons[calls % #buttons + 1]
  b:Detach()
  b:AttachTo(buttons[(calls + 1) % #buttons + 1])
  screen:ScreenShow()
end

function ShowLeave()
  calls = calls + 1
  if calls > 500 then
    return
  end
  screen:ScreenShow()
  screen:ScreenHide()
  for i = 1, 3 do
    local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "extra", screen)
    b:AttachTo(screen)
    b:SetRect(0, 0, 1024, 768)
    b:SetXY(512, 384)
    b:SetEventHandlerOnEnter("ShowEnter")
    b:SetEventHandlerOnLeave("ShowLeave")
    table.insert(buttons, b)
  end
  buttons[1]:Destroy()
  table.remove(buttons, 1)
end

function CShow:Build()
  for i = 1, 6 do
    local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "s" .. i, self.screen)
    b:AttachTo(self.screen)
    b:SetRect(0, 0, 400, 400)
    b:SetXY(512, 384)
    b:SetZ(i)
    b:UseRectTestpointOnly(true)
    b:SetEventHandlerOnEnter("ShowEnter")
    b:SetEventHandlerOnLeave("ShowLeave")
    table.insert(buttons, b)
  end
end

Attack.Start(function()
  screen = Attack.Screen("CShow")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  for f = 1, 10 do
    Attack.After(f, function()
      calls = 0
      MouseHolder:SetXY(f % 2 == 0 and 512 or 2, 384)
      if f % 3 == 0 then
        screen:Stop()
        screen:Go()
      end
      if f == 8 then
        screen:ScreenDestroy()
      end
    end)
  end
  Attack.After(12, Attack.End)
end)
