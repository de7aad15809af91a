-- A button's enter handler drops the last reference to a table whose
-- finalizer destroys the button, the screen and the mouse holder and ends
-- the game, and collects the garbage: the finalizer runs inside the
-- engine's hover walk.

CFinal = Class(ScreenBase)

function CFinal:Build()
  self.buttons = {}
  for i = 1, 4 do
    local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "f" .. i, self.screen)
    b:AttachTo(self.screen)
    b:UseRectTestpointOnly(true)
    b:SetRect(0, 0, 300, 300)
    b:SetXY(400, 400)
    b:SetZ(i)
    b:SetEventHandlerOnEnter("FinalEnter")
    b:SetEventHandlerOnLeave("FinalEnter")
    self.buttons[i] = b
  end
end

local armed = 0
function FinalEnter()
  if not FINAL or armed > 3 then return end
  armed = armed + 1
  local me = FINAL
  local bomb = setmetatable({}, { __gc = function()
    for _, b in ipairs(me.buttons) do pcall(b.Destroy, b) end
    pcall(me.screen.Destroy, me.screen)
    if armed >= 3 then
      APP:PerformExit()
      pcall(MouseHolder.Destroy, MouseHolder)
    end
  end })
  bomb = nil
  collectgarbage()
  collectgarbage()
end

function CFinal:OnDefaultButtonMouseLeave(name) FinalEnter() end

Attack.Start(function()
  local screen = Attack.Screen("CFinal")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  FINAL = screen:GetAssociatedLuaObject()
  for i = 1, 6 do
    Attack.After(i, function() MouseHolder:SetXY(i % 2 == 1 and 400 or 10, 400) end)
  end
  Attack.After(8, Attack.End)
end)
