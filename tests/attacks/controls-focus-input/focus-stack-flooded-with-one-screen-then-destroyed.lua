-- One screen is pushed on the focus stack twenty thousand times among
-- others, destroyed, and the focus released on it and on every screen after
-- they went; the stack's remaining entries are then pushed and popped.

CFlood = Class(ScreenBase)

local gains = 0

function CFlood:OnDefaultGainFocus()
  gains = gains + 1
end

Attack.Start(function()
  local a = Attack.Screen("CFlood")
  local b = Attack.Screen("CFlood")
  local c = CreateScreen()
  Attack.After(1, function()
    for i = 1, 20000 do
      SetFocusTo(a)
      if i % 1000 == 0 then
        SetFocusTo(b)
        SetFocusTo(c)
      end
    end
    Log("gains: " .. gains)
  end)
  Attack.After(2, function()
    a:Destroy()
    for i = 1, 100 do
      ReleaseFocus(b)
    end
  end)
  Attack.After(3, function()
    pcall(ReleaseFocus, a)
    pcall(SetFocusTo, a)
    b:Destroy()
    c:Destroy()
    ReleaseFocus(c)
  end)
  Attack.After(4, function()
    for _, s in ipairs({ a, b, c }) do
      pcall(ReleaseFocus, s)
      pcall(SetFocusTo, s)
    end
    SetFocusTo(MouseHolder)
    ReleaseFocus(MouseHolder)
    ReleaseFocus(MouseHolder)
  end)
  Attack.After(6, Attack.End)
end)
