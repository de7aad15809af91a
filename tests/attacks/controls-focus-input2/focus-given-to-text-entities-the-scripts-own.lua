-- Text entities a script builds itself (owned by their script value) and
-- buttons are pushed on the focus stack; the script then drops the text
-- entities and collects them, destroys the buttons, and keeps pushing and
-- releasing what it still holds, also after the entities are gone.

local held = {}

Attack.Start(function()
  local screen = Attack.Screen("ScreenBase")
  for i = 1, 10 do
    local t = CTextEntity("own" .. i)
    SetFocusTo(t)
    SetFocusTo(t)
    if i % 2 == 0 then table.insert(held, t) end
  end
  for i = 1, 5 do
    local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "b" .. i, screen)
    b:AttachTo(screen)
    SetFocusTo(b)
    table.insert(held, b)
  end
  SetFocusTo(screen)
  Attack.After(1, function()
    collectgarbage()
    collectgarbage()
    for _, e in ipairs(held) do pcall(ReleaseFocus, e) end
  end)
  Attack.After(2, function()
    for i, e in ipairs(held) do
      if i > 5 then pcall(e.Destroy, e) end
    end
    for _, e in ipairs(held) do pcall(SetFocusTo, e) end
  end)
  Attack.After(4, function()
    for _, e in ipairs(held) do
      pcall(SetFocusTo, e)
      pcall(ReleaseFocus, e)
    end
    held = {}
    collectgarbage()
    pcall(ReleaseFocus, screen)
  end)
  Attack.After(5, Attack.End)
end)
