-- Equal-layer controls under the mouse take the hover from each other; every
-- enter handler destroys a rival and makes two new ones under the mouse.
CHost = Class(ScreenBase)
local screen
local all = {}
local made = 0
function RivalEnter()
  local victim = table.remove(all, math.random(math.max(1, #all)))
  if victim then pcall(victim.Destroy, victim) end
  if made < 400 then
    for _ = 1, 2 do
      made = made + 1
      local t = CreateTextEntityWOLocalization(MAIN_FONT, "rival")
      t:AttachTo(screen)
      t:SetRect(0, 0, 100, 100)
      t:SetXY(500, 400)
      t:SetZ(made % 3)
      table.insert(all, t)
    end
  end
end
function RivalLeave() RivalEnter() end
Attack.Start(function()
  screen = Attack.Screen("CHost")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  for i = 1, 10 do
    local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "b" .. i, screen)
    b:AttachTo(screen)
    b:UseRectTestpointOnly(true)
    b:SetRect(0, 0, 100, 100)
    b:SetXY(500, 400)
    b:SetEventHandlerOnEnter("RivalEnter")
    b:SetEventHandlerOnLeave("RivalLeave")
    table.insert(all, b)
  end
  MouseHolder:SetXY(500, 400)
  for f = 1, 8 do Attack.After(f, function() MouseHolder:SetXY(500 + f % 2, 400) end) end
  Attack.After(10, Attack.End)
end)
