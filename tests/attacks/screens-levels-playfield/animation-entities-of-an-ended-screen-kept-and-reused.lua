-- A screen makes animation entities (by texture and by resource) and game
-- objects, which are moved to another screen, attached a second time with
-- AttachElement (and the screen attached to itself and to its child), the
-- objects' animations handed on to new objects, and all of them used after
-- the screen that made them is gone.

CMaker = Class(ScreenBase)
CTaker = Class(ScreenBase)

Attack.Start(function()
  local maker = Attack.Screen("CMaker")
  local taker = Attack.Screen("CTaker")
  local entities = {}
  local objects = {}
  local animations = {}
  Attack.After(2, function()
    maker:Destroy()
  end)
  Attack.After(4, function()
    for _, entity in ipairs(entities) do
      pcall(entity.SetXY, entity, 5, 5)
      pcall(entity.Play, entity)
      pcall(function() entity:GetAnimation():SetFrame(3) end)
    end
    for i, object in ipairs(objects) do
      pcall(function() object:SetAnimation(object:GetAnimation()) end)
      pcall(function() taker:CreateObject("again" .. i, object:GetAnimation(), 0, 0, 1, 0, 1, 1) end)
    end
    for i, animation in ipairs(animations) do
      pcall(function() taker:CreateObject("kept" .. i, animation, 0, 0, 1, 0, 1, 1) end)
      pcall(animation.SetFrame, animation, 2)
    end
  end)
  Attack.After(6, function()
    taker:ScreenDestroy()
    taker:SetFadeSpeedMultiplier(1000)
  end)
  Attack.After(8, function()
    for _, entity in ipairs(entities) do
      pcall(entity.SetXY, entity, 5, 5)
    end
    for _, animation in ipairs(animations) do
      pcall(animation.GetWidth, animation)
    end
    Attack.End()
  end)

  maker:ScreenShow()
  taker:ScreenShow()
  for i = 1, 6 do
    local entity = maker:CreateAnimation("data/texture/ui/dialog.png")
    entity:SetXY(i * 10, 10)
    table.insert(entities, entity)
    local byRef = maker:CreateAnimationByRef(i % 2 == 0 and "CursorDefault" or "NoSuchAnimation")
    table.insert(entities, byRef)
    local object = maker:CreateObject("made" .. i, CreateAnimationByTextureName("data/texture/ui/slot.png"), 0, 0,
                                      1, 0, 1, 1)
    table.insert(objects, object)
    table.insert(animations, object:GetAnimation())
  end
  for i, entity in ipairs(entities) do
    if i % 2 == 0 then
      pcall(entity.AttachTo, entity, taker)
    end
    pcall(maker.AttachElement, maker, entity)
    pcall(taker.AttachElement, taker, entity)
  end
  for i, object in ipairs(objects) do
    if i % 2 == 0 then
      pcall(object.AttachTo, object, taker)
    elseif i % 3 == 0 then
      pcall(taker.RegisterGameObject, taker, object)
    end
    pcall(taker.AttachElement, taker, object)
    pcall(function() objects[(i % #objects) + 1]:SetAnimation(object:GetAnimation()) end)
  end
  pcall(maker.AttachElement, maker, maker)
  pcall(maker.AttachElement, maker, taker)
  pcall(taker.AttachElement, taker, maker)
  pcall(maker.AttachElement, maker, nil)
end)
