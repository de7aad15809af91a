-- The mouse holder is moved to NaN, infinities and huge points while
-- buttons, a slider, a check box and a text field lie under it, made a
-- child of a button and parent of another, scaled to zero and destroyed.

CHolder = Class(ScreenBase)

function CHolder:Build()
  local s = self.screen
  self.b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "hb", s)
  self.b:AttachTo(s)
  self.b:SetXY(300, 300)
  self.b2 = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "hb2", s)
  self.b2:AttachTo(s)
  self.b2:SetXY(300, 300)
  self.b2:SetAngle(0 / 0)
  self.b2:SetScale(0)
  self.slider = CreateSlider()
  self.slider:AttachTo(s)
  self.slider:SetRect(0, 0, 200, 30)
  self.slider:SetXY(300, 300)
  self.check = CreateCheckBox()
  self.check:AttachTo(s)
  self.check:SetRect(0, 0, 50, 50)
  self.check:SetXY(300, 300)
  self.field = CreateTextField()
  self.field:AttachTo(s)
  self.field:SetRect(0, 0, 200, 40)
  self.field:SetXY(300, 300)
  self.field:SetAttribute("Font name", MAIN_FONT)
  self.field:SetEditable(true)
end

local points = {
  { 0 / 0, 0 / 0 }, { math.huge, -math.huge }, { -math.huge, math.huge },
  { 1e38, -1e38 }, { 3e38, 3e38 }, { 300, 0 / 0 }, { 300, 300 }, { -1, -1 },
  { 2147483648, -2147483649 },
}

Attack.Start(function()
  local screen = Attack.Screen("CHolder")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local me = screen:GetAssociatedLuaObject()
  for i, p in ipairs(points) do
    Attack.After(i, function()
      MouseHolder:SetXY(p[1], p[2])
      MouseHolder:SetScrXY(p[2], p[1])
    end)
  end
  local n = #points
  Attack.After(n + 1, function()
    MouseHolder:AttachTo(me.b)
    me.b2:AttachTo(MouseHolder)
    MouseHolder:SetScale(0)
    me.b:SetXY(0 / 0, 1)
    MouseHolder:SetXY(300, 300)
  end)
  Attack.After(n + 2, function()
    MouseHolder:SetScale(1)
    me.b:Destroy()
  end)
  Attack.After(n + 4, function()
    MouseHolder:SetXY(100, 100)
    MouseHolder:Destroy()
  end)
  Attack.After(n + 6, function()
    pcall(function() MouseHolder:SetXY(300, 300) end)
    pcall(function() me.b2:SetXY(300, 300) end)
    Attack.End()
  end)
end)
