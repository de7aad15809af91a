-- Text fields whose font attribute is a number or a huge name, with NaN or
-- infinite tracking, a zero or huge scale, a long text and every length
-- limit at the ends of the int range, drawn in every frame.

CFields = Class(ScreenBase)

function CFields:Build()
  self.fields = {}
  local values = { 0 / 0, math.huge, -math.huge, 1e38, -1e38, 0 }
  for i, v in ipairs(values) do
    local t = CreateTextField()
    t:AttachTo(self.screen)
    t:SetRect(0, 0, 300, 40)
    t:SetXY(512, 60 + i * 100)
    t:SetAttribute("Font name", MAIN_FONT)
    t:SetTracking(v)
    t:SetText(string.rep("W%s%n%", 3000))
    t:SetEditable(i % 2 == 0)
    t:SetMaxLength(i % 2 == 0 and -2147483648 or 2147483647)
    t:SetScale(v)
    self.fields[i] = t
  end
end

Attack.Start(function()
  local screen = Attack.Screen("CFields")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local me = screen:GetAssociatedLuaObject()
  Attack.After(2, function()
    for i, t in ipairs(me.fields) do
      t:SetAttribute("Font name", i)
      t:SetScale(1)
    end
  end)
  Attack.After(3, function()
    for i, t in ipairs(me.fields) do
      t:SetAttribute("Font name", string.rep("f", 100000))
    end
  end)
  Attack.After(4, function()
    for i, t in ipairs(me.fields) do
      t:SetAttribute("Font name", MAIN_FONT)
      t:SetRect(0 / 0, math.huge, -math.huge, 1e38)
    end
  end)
  Attack.After(6, Attack.End)
end)
