-- Frames effectors driving game objects' animations with key tables at
-- extreme times and frames, in every mode, played twice, re-keyed while
-- playing, moved to other objects, and left running while their objects
-- are deleted, replaced and removed.

CStage = Class(ScreenBase)

local huge = math.huge

local function Object(screen, name)
  local animation = CreateAnimation("data/texture/ui/slot.png", 0, 0, 8, 8, 12, 30)
  return screen:CreateObject(name, animation, 100, 100, 1, 0, 1, 1)
end

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local effectors = {}
  local modes = { 0, 1, 4, 5, 8, 9, 12, 13, -1, 2 ^ 31 - 1 }
  local tables = {
    { { 0, 0 } },
    { { -1, 3 } },
    { { 0, 0 }, { 1e-30, 2 ^ 31 - 1 } },
    { { -huge, 0 }, { huge, 5 } },
    { { 0, -2 ^ 31 }, { 1e-20, 2 ^ 31 - 1 }, { 2e-20, 0 } },
    { { 3e38, 1 }, { -3e38, 7 } },
    { { 0.01, 5 }, { 0.02, 5 }, { 0.03, -5 } },
    { { 0 / 0, 1 }, { 1e-45, 11 } },
  }
  local objects = {}
  for i, mode in ipairs(modes) do
    for j, keys in ipairs(tables) do
      local object = Object(screen, "o" .. i .. "_" .. j)
      table.insert(objects, object)
      local fx = CreateFramesEffector()
      fx:SetMode(mode)
      for _, key in ipairs(keys) do
        pcall(fx.SetKey, fx, key[1], key[2])
      end
      fx:AttachToGameObject(object)
      fx:Play()
      fx:Play()
      table.insert(effectors, fx)
    end
  end
  Attack.After(3, function()
    for i, fx in ipairs(effectors) do
      pcall(fx.SetKey, fx, i * 1e-7, -i)
      pcall(fx.SetMode, fx, modes[i % #modes + 1])
      pcall(fx.AttachToGameObject, fx, objects[(i * 7) % #objects + 1])
      pcall(fx.Play, fx)
    end
    for i = 1, #objects, 3 do
      pcall(screen.DeleteObject, screen, objects[i]:GetName())
    end
    local element = CreateCompositionElement("data/texture/ui/dialog.png")
    for i = 3, #objects, 3 do
      -- The object's animation replaced (and deleted) under its effector.
      pcall(objects[i].SetAnimation, objects[i], CreateAnimation("data/texture/ui/slot.png", 0, 0, 4, 4, 3, 10))
      pcall(objects[i].SetAnimation, objects[i], element:GetTexture())
      pcall(objects[i].SetAnimation, objects[i], objects[i]:GetAnimation())
    end
    for i = 2, #objects, 3 do
      pcall(screen.RemoveObject, screen, objects[i]:GetName())
      pcall(objects[i].Destroy, objects[i])
    end
  end)
  Attack.After(6, function()
    for _, fx in ipairs(effectors) do
      pcall(fx.Play, fx)
      pcall(fx.SetMode, fx, 12)
    end
  end)
  Attack.After(8, Attack.End)
end)
