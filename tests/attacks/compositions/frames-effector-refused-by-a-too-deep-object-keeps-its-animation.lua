-- A playing frames effector is attached to a game object that sits at the
-- deepest level the scene allows, so the attachment is refused and the
-- effector stays on its first object; then the deep object's animation is
-- replaced (the old one deleted) and the object deleted, while the effector
-- keeps running.

CStage = Class(ScreenBase)

local function Animation()
  return CreateAnimation("data/texture/ui/slot.png", 0, 0, 8, 8, 8, 10)
end

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local first = screen:CreateObject("first", Animation(), 100, 100, 1, 0, 1, 1)
  local deep = screen:CreateObject("deep", Animation(), 200, 200, 1, 0, 1, 1)
  local fx = CreateFramesEffector()
  fx:SetMode(4)
  fx:SetKey(0, 0)
  fx:SetKey(0.02, 7)
  fx:AttachToGameObject(first)
  fx:Play()
  -- A chain of entities as deep as the scene allows.
  local chain = { screen }
  while true do
    local link = CreateTextEntityWOLocalization(MAIN_FONT, "")
    if not pcall(link.AttachTo, link, chain[#chain]) then
      link:Destroy()
      break
    end
    table.insert(chain, link)
  end
  -- The deep object takes the place of the deepest link.
  chain[#chain]:Destroy()
  deep:AttachTo(chain[#chain - 1])
  Attack.After(1, function()
    fx:AttachToGameObject(deep)
    fx:Play()
  end)
  Attack.After(3, function()
    deep:SetAnimation(Animation())
  end)
  Attack.After(6, function()
    screen:DeleteObject("deep")
  end)
  Attack.After(9, Attack.End)
end)
