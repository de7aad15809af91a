-- Buttons and check boxes given images that are not there: sprite names
-- that name no sprite, nil sprites, animations of missing textures, and a
-- button whose over-scale is NaN or infinite, all drawn and hit-tested
-- under the mouse, with rotations and scales of NaN and zero.

CImages = Class(ScreenBase)

function CImages:Build()
  local s = self.screen
  self.items = {}
  local scales = { 0 / 0, math.huge, 0, -1, 1e-38, 1 }
  for i, v in ipairs(scales) do
    local b = CreateButton("NoSuchUp", "ButtonOver", "ButtonDown", "img" .. i, s)
    b:AttachTo(s)
    b:SetXY(400, 400)
    b:SetMouseOverScale(v)
    b:SetAngle(v)
    b:SetScaleX(v)
    b:UseRectAndTextureTestpoint(i % 2 == 0)
    pcall(b.SetSpriteUp, b, GetAnimation("NoSuchAnimation"))
    pcall(b.SetSpriteDown, b, "")
    local missing = CreateAnimation("data/texture/no/such.png", 0, 0, 10, 10, 1, 1)
    pcall(b.SetSpriteOver, b, missing)
    local c = CreateCheckBox()
    c:AttachTo(s)
    c:SetRect(0, 0, 100, 100)
    c:SetXY(400, 400)
    c:SetOnTexture("data/texture/no/such.png")
    c:SetOffTexture("")
    c:SetState(i % 2 == 0 and 2147483647 or -2147483648)
    c:SetScale(v)
    table.insert(self.items, b)
    table.insert(self.items, c)
  end
end

Attack.Start(function()
  local screen = Attack.Screen("CImages")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  Attack.After(2, function() MouseHolder:SetXY(400, 400) end)
  Attack.After(3, function() MouseHolder:SetXY(405, 398) end)
  Attack.After(4, function()
    local me = screen:GetAssociatedLuaObject()
    for _, item in ipairs(me.items) do
      pcall(item.SetPressed, item, true)
      pcall(item.SetEnabled, item, false)
    end
  end)
  Attack.After(6, Attack.End)
end)
