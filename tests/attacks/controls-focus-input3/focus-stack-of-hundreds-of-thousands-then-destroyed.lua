-- The same two entities are pushed on the focus stack hundreds of thousands
-- of times, interleaved; then one is released many times and both destroyed.
-- attack: time-limit 120
Attack.Start(function()
  local a = CreateTextEntityWOLocalization(MAIN_FONT, "a")
  local b = CreateTextEntityWOLocalization(MAIN_FONT, "b")
  Attack.After(1, function()
    for _ = 1, 20000 do ReleaseFocus(a) end
  end)
  Attack.After(2, function()
    a:Destroy()
    b:Destroy()
    pcall(SetFocusTo, a)
    pcall(ReleaseFocus, b)
  end)
  Attack.After(4, Attack.End)
  -- After the end is asked for: on a busy machine the pushes can run past
  -- the budget.
  for _ = 1, 150000 do
    SetFocusTo(a)
    SetFocusTo(b)
  end
end)
