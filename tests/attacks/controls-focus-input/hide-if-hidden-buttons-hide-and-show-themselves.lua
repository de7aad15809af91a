-- Buttons that stop updating while hidden hide and show themselves, each
-- other and their screen from their enter and leave handlers; opacity is
-- driven below the hit threshold and to NaN, visibility flipped, layers
-- swapped, all while the mouse sits on them.

local buttons = {}
local calls = 0

function HideEnter()
  calls = calls + 1
  for i, b in ipairs(buttons) do
    if (i + calls) % 2 == 0 then
      b:Hide()
    else
      b:Show()
    end
    b:SetOpacity(({ 0.0005, 0 / 0, 1, 0.001 })[(i + calls) % 4 + 1])
    b:SetLayer((i * calls) % 5)
  end
end

function HideLeave()
  calls = calls + 1
  for _, b in ipairs(buttons) do
    b:SetVisible(not b:IsVisible())
    b:DisableIfHidden(calls % 2 == 0)
  end
end

Attack.Start(function()
  local screen = CreateScreen()
  screen:ScreenShow()
  for i = 1, 8 do
    local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "hide" .. i, screen)
    b:AttachTo(screen)
    b:SetXY(512, 384)
    b:SetRect(312, 284, 400, 200)
    b:UseRectTestpointOnly(i % 2 == 0)
    b:DisableIfHidden(true)
    b:SetEventHandlerOnEnter("HideEnter")
    b:SetEventHandlerOnLeave("HideLeave")
    table.insert(buttons, b)
  end
  for f = 1, 12 do
    Attack.After(f, function()
      MouseHolder:SetXY(512 + f, 384)
      if f % 4 == 0 then
        screen:ScreenHide()
      elseif f % 4 == 2 then
        screen:ScreenShow()
      end
    end)
  end
  Attack.After(14, function()
    Log(calls .. " handler calls")
    Attack.End()
  end)
end)
