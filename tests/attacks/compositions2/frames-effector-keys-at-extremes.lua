-- Frames effectors with keys at infinite, negative and zero times, frames
-- far outside the animation and at the ends of the integer range, every
-- mode, a single key, and a driven object whose animation is replaced,
-- hidden, and deleted while they play.

CField = Class(ScreenBase)

Attack.Start(function()
  local screen = Attack.Screen("CField")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local function Object(name)
    local animation = CreateAnimationByTextureName("data/texture/ui/dialog.png")
    animation:SetFrames(5)
    return screen:CreateObject(name, animation, 50, 50, 1, 0, 1, 1)
  end
  local tables = {
    { { -math.huge, 2147483647 }, { 0, -2147483648 }, { math.huge, 5 } },
    { { 0, 0 } },
    { { 0, 3 } },
    { { -1, 1 }, { 0, 1 } },
    { { 1e-38, 2147483647 }, { 2e-38, -2147483648 } },
    { { 0, 0 }, { 0.5, 1000000 }, { 1, -1000000 } },
    { { math.huge, 1 } },
    { { -math.huge, 0 }, { -1e30, 4 } },
  }
  local modes = { 0, 1, 4, 5, 8, 9, 12, 13, -1, 2147483647 }
  local objects = {}
  local effectors = {}
  for t, keys in ipairs(tables) do
    for _, mode in ipairs(modes) do
      local object = Object("o" .. t .. "_" .. mode)
      table.insert(objects, object)
      local effector = CreateFramesEffector()
      pcall(effector.SetMode, effector, mode)
      effector:AttachToGameObject(object)
      for _, key in ipairs(keys) do pcall(effector.SetKey, effector, key[1], key[2]) end
      pcall(effector.SetKey, effector, 0 / 0, 1)
      pcall(effector.SetMode, effector, mode)
      pcall(effector.Play, effector)
      table.insert(effectors, effector)
    end
  end
  Attack.After(3, function()
    for i, object in ipairs(objects) do
      if i % 3 == 0 then
        local other = CreateAnimationByTextureName("data/texture/ui/check_on.png")
        pcall(object.SetAnimation, object, other)
      elseif i % 3 == 1 then
        pcall(object.Hide, object)
      end
    end
    for _, effector in ipairs(effectors) do pcall(effector.Play, effector) end
  end)
  Attack.After(5, function()
    for i, object in ipairs(objects) do
      if i % 2 == 0 then pcall(screen.DeleteObject, screen, object:GetName()) end
    end
  end)
  Attack.After(7, function()
    for _, effector in ipairs(effectors) do
      pcall(effector.SetMode, effector, 13)
      pcall(effector.Play, effector)
      pcall(effector.SetKey, effector, 0.01, 2)
    end
  end)
  Attack.After(10, Attack.End)
end)
