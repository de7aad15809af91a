-- A frames effector drives one game object, then is given a second object
-- that sits too deep in the tree for it to attach to; the second object's
-- animation is replaced (the old one deleted) and the object deleted, while
-- the effector plays on.

CField = Class(ScreenBase)

Attack.Start(function()
  local screen = Attack.Screen("CField")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local function Animation()
    local animation = CreateAnimationByTextureName("data/texture/ui/dialog.png")
    animation:SetFrames(6)
    return animation
  end
  local first = screen:CreateObject("first", Animation(), 100, 100, 1, 0, 1, 1)
  local deep = screen:CreateObject("deep", Animation(), 200, 100, 1, 0, 1, 1)
  local bottom = CreateAutoRegisterEntity()
  bottom:AttachTo(screen)
  local levels = 0
  while true do
    local link = CreateAutoRegisterEntity()
    if not pcall(link.AttachTo, link, bottom) then
      link:Destroy()
      break
    end
    bottom = link
    levels = levels + 1
  end
  -- The deepest place the object may take.
  local placed = pcall(deep.AttachTo, deep, bottom)
  if not placed then
    placed = pcall(deep.AttachTo, deep, bottom:GetParent())
  end
  Log("chain of " .. levels .. ", object placed: " .. tostring(placed))

  local effector = CreateFramesEffector()
  effector:AttachToGameObject(first)
  effector:SetKey(0.05, 3)
  effector:SetKey(0.1, 5)
  effector:SetMode(12)
  effector:AttachToGameObject(deep)
  Log("playing: " .. tostring(effector:Play()))

  Attack.After(3, function()
    deep:SetAnimation(Animation())
  end)
  Attack.After(6, function()
    screen:DeleteObject("deep")
  end)
  Attack.After(9, Attack.End)
end)
