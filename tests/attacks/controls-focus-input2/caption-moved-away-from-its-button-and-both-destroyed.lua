-- A button's caption is re-parented to another button, destroyed and made
-- again, the button destroyed before or after it, while the mouse moves
-- over them so that the buttons pass their hover on to their captions.

CCaptions = Class(ScreenBase)

function CCaptions:Build()
  self.buttons = {}
  for i = 1, 6 do
    local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "cap" .. i, self.screen)
    b:AttachTo(self.screen)
    b:UseRectTestpointOnly(true)
    b:SetRect(0, 0, 300, 200)
    b:SetXY(400, 400)
    b:SetZ(i)
    b:SetTitle("caption " .. i)
    self.buttons[i] = b
  end
end

Attack.Start(function()
  local screen = Attack.Screen("CCaptions")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local me = screen:GetAssociatedLuaObject()
  local caps = {}
  Attack.After(1, function()
    local b = me.buttons
    for i = 1, 6 do caps[i] = b[i]:GetCaption() end
    caps[1]:AttachTo(b[2])
    caps[2]:Destroy()
    b[2]:SetTitle("again")
    caps[3]:Detach()
    b[3]:Destroy()
    caps[4]:AttachTo(b[5])
    caps[5]:AttachTo(b[4])
    b[6]:AttachTo(caps[6])
    MouseHolder:SetXY(400, 400)
  end)
  Attack.After(2, function()
    local b = me.buttons
    b[4]:Destroy()
    caps[1]:Destroy()
    MouseHolder:SetXY(10, 10)
  end)
  Attack.After(4, function()
    local b = me.buttons
    for i = 1, 6 do
      pcall(b[i].SetTitle, b[i], "late " .. i)
      pcall(b[i].GetTitle, b[i])
      pcall(caps[i].SetText, caps[i], "late")
    end
    MouseHolder:SetXY(400, 400)
  end)
  Attack.After(5, function()
    MouseHolder:SetXY(10, 10)
  end)
  Attack.After(7, Attack.End)
end)
