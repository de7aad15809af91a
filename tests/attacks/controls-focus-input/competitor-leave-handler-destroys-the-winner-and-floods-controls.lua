-- Two buttons over each other trade the hover every frame; the loser's leave
-- handler, run from inside the winner's walk over every control, destroys
-- the winner, makes a hundred new controls under the mouse (the list being
-- walked grows) and moves the mouse, while the listener screen hides itself.

CArena = Class(ScreenBase)

local frames = 0
local buttons = {}
local made = {}

local function NewButton(screen, name, z)
  local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", name, screen)
  b:AttachTo(screen)
  b:SetRect(0, 0, 300, 300)
  b:SetXY(500, 400)
  b:SetZ(z)
  b:UseRectTestpointOnly(true)
  b:SetEventHandlerOnLeave("LoserLeaves")
  b:SetEventHandlerOnEnter("WinnerEnters")
  return b
end

function LoserLeaves()
  for _, b in ipairs(buttons) do
    pcall(b.Destroy, b)
  end
  for i = 1, 100 do
    local c = CreateCheckBox()
    c:SetRect(0, 0, 400, 400)
    c:SetXY(500, 400)
    c:SetZ(i % 7)
    table.insert(made, c)
  end
  MouseHolder:SetXY(500 + (frames % 3), 400)
end

function WinnerEnters()
  for i = #made, math.max(1, #made - 50), -1 do
    pcall(made[i].Destroy, made[i])
  end
end

function CArena:OnDefaultButtonMouseLeave(name)
  self.screen:ScreenHide()
  self.screen:ScreenShow()
end

function CArena:Build()
  buttons = { NewButton(self.screen, "a", 1), NewButton(self.screen, "b", 2) }
end

function CArena:Update(dt)
  frames = frames + 1
  if frames > 15 then
    Attack.End()
    return
  end
  MouseHolder:SetXY(500, 400)
  -- Each frame the other one is on top.
  for i, b in ipairs(buttons) do
    pcall(b.SetZ, b, (i + frames) % 2 + 1)
  end
  if frames % 3 == 0 then
    buttons = { NewButton(self.screen, "c" .. frames, 1), NewButton(self.screen, "d" .. frames, 2) }
  end
  Log("frame " .. frames .. ": " .. #made .. " check boxes made")
end

Attack.Start(function()
  local s = Attack.Screen("CArena")
  s:ScreenShow()
  GM:SetCurrentScreen(s)
end)
