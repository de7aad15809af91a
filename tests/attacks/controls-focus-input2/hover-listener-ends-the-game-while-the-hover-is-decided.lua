-- Two overlapping buttons; when one takes the hover from the other, the
-- losing button's leave call to the screen ends the game and then keeps
-- using the buttons, the screen and the focus from inside that call.

CEnder = Class(ScreenBase)

function CEnder:Build()
  self.buttons = {}
  for i = 1, 2 do
    local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "e" .. i, self.screen)
    b:AttachTo(self.screen)
    b:UseRectTestpointOnly(true)
    b:SetRect(0, 0, 300, 300)
    b:SetXY(400, 400)
    b:SetZ(i)
    self.buttons[i] = b
  end
end

local ended = false
function CEnder:OnDefaultButtonMouseLeave(name)
  if ended or not ARMED then return end
  ended = true
  APP:PerformExit()
  for _, b in ipairs(self.buttons) do
    pcall(b.SetXY, b, 1, 1)
    pcall(b.Destroy, b)
    pcall(SetFocusTo, b)
  end
  pcall(SetFocusTo, self.screen)
  pcall(Attack.Screen, "CEnder")
  MouseHolder:SetXY(3, 3)
  collectgarbage()
end

Attack.Start(function()
  local screen = Attack.Screen("CEnder")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  Attack.After(2, function() MouseHolder:SetXY(400, 400) end)
  Attack.After(3, function()
    ARMED = true
    -- the lower button now comes on top: the other one loses the hover
    local me = screen:GetAssociatedLuaObject()
    me.buttons[1]:SetZ(50)
  end)
  Attack.After(6, Attack.End)
end)
