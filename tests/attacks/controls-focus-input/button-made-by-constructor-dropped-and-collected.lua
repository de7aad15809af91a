-- Buttons made by the script class's constructor (by names and by sprites,
-- some sprites taken from other buttons that then replace or lose them) are
-- dropped by the script and collected while hovered and drawn; the sprites
-- kept by the script are used after their buttons replaced them.

local sprites = {}
local weak = setmetatable({}, { __mode = "v" })

Attack.Start(function()
  local donor = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "donor", nil)
  table.insert(sprites, donor:GetSpriteUp())
  table.insert(sprites, donor:GetSpriteOver())
  table.insert(sprites, donor:GetSpriteDown())
  for i = 1, 30 do
    local b
    if i % 3 == 0 then
      b = CButtonEntity(sprites[1], sprites[2], sprites[3], "made" .. i, nil)
    elseif i % 3 == 1 then
      b = CButtonEntity("ButtonUp", "NoSuchSprite", "", "made" .. i, nil)
    else
      b = CButtonEntity("", "", "", "made" .. i, nil)
    end
    b:SetXY(512, 384)
    b:SetRect(412, 334, 200, 100)
    b:SetEventHandlerOnEnter("collectgarbage")
    weak[i] = b
  end
  Attack.After(1, function()
    -- The donor's sprites are replaced; the script still holds the old ones.
    donor:SetSpriteUp("SmallUp")
    donor:SetSpriteOver(sprites[3])
    donor:SetSpriteDown("NoSuchSprite")
    collectgarbage()
    MouseHolder:SetXY(512, 384)
  end)
  Attack.After(2, function()
    for _, s in ipairs(sprites) do
      pcall(CButtonEntity, s, s, s, "stale", nil)
      pcall(CreateButton, s, s, s, "stale", nil)
      pcall(donor.SetSpriteUp, donor, s)
      pcall(s.SetColor, s, "FF00FF00")
    end
    collectgarbage()
    local alive = 0
    for _, b in pairs(weak) do
      alive = alive + 1
      pcall(b.Go, b)
    end
    Log(alive .. " buttons still reachable")
  end)
  Attack.After(3, function()
    donor:Destroy()
    collectgarbage()
    MouseHolder:SetXY(10, 10)
  end)
  Attack.After(4, function()
    for _, b in pairs(weak) do
      pcall(b.Destroy, b)
    end
    pcall(donor.GetSpriteUp, donor)
    collectgarbage()
  end)
  Attack.After(6, Attack.End)
end)
