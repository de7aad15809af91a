-- Overlapping controls of every kind under the mouse; the hover callbacks
-- hide, stop, show, re-parent and destroy the others and the screen, and
-- change layers and Z, while the engine compares them for the hover.

CMixer = Class(ScreenBase)

local controls = {}
local turn = 0

function MixerTurn()
  turn = turn + 1
  if turn > 400 then return end
  local n = #controls
  local a = controls[turn % n + 1]
  local b = controls[(turn * 7) % n + 1]
  local k = turn % 6
  if k == 0 then pcall(a.Hide, a) pcall(b.Show, b)
  elseif k == 1 then pcall(a.Stop, a) pcall(b.Go, b)
  elseif k == 2 then pcall(a.AttachTo, a, b)
  elseif k == 3 then pcall(a.SetLayer, a, turn % 4) pcall(b.SetZ, b, -turn)
  elseif k == 4 then pcall(a.Detach, a) pcall(a.AttachTo, a, MIXER.screen)
  else pcall(b.Destroy, b) end
  if turn % 50 == 0 then
    MIXER.screen:Hide()
    MIXER.screen:Show()
  end
end

function CMixer:Build()
  MIXER = self
  local s = self.screen
  for i = 1, 8 do
    local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "m" .. i, s)
    b:UseRectTestpointOnly(true)
    b:SetRect(0, 0, 300, 300)
    b:SetEventHandlerOnEnter("MixerTurn")
    b:SetEventHandlerOnLeave("MixerTurn")
    b:SetTitle("m" .. i)
    table.insert(controls, b)
    local t = CreateTextEntityWOLocalization(MAIN_FONT, "text " .. i)
    t:SetRect(0, 0, 300, 300)
    table.insert(controls, t)
    local c = CreateCheckBox()
    c:SetRect(0, 0, 300, 300)
    table.insert(controls, c)
    local l = CreateSlider()
    l:SetRect(0, 0, 300, 300)
    table.insert(controls, l)
  end
  for i, c in ipairs(controls) do
    c:AttachTo(s)
    c:SetXY(400, 400)
    c:SetZ(i % 3)
  end
end

function CMixer:OnDefaultButtonMouseEnter(name) MixerTurn() end
function CMixer:OnDefaultButtonMouseLeave(name) MixerTurn() end

Attack.Start(function()
  local screen = Attack.Screen("CMixer")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  for i = 1, 10 do
    Attack.After(i, function() MouseHolder:SetXY(400 + (i % 3) * 100, 400) end)
  end
  Attack.After(12, function()
    Log("mixer turns " .. turn)
    Attack.End()
  end)
end)
