-- The focus goes to every kind of control that is not a screen (a button,
-- its caption, a slider, a check box, a text field, a list box, the mouse
-- holder, nil), they are destroyed while on the stack, and the focus is then
-- released on them and given to them again through the stale references.

Attack.Start(function()
  local screen = CreateScreen()
  local button = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "b", screen)
  button:SetTitle("caption")
  local things = {
    button, button:GetCaption(), CreateSlider(), CreateCheckBox(), CreateTextField(),
    CreateListBoxEntityEx("list", screen), CreateAutoRegisterEntity(), screen,
  }
  Attack.After(1, function()
    pcall(SetFocusTo, nil)
    pcall(ReleaseFocus, nil)
    for round = 1, 3 do
      for _, t in ipairs(things) do
        SetFocusTo(t)
      end
    end
    SetFocusTo(MouseHolder)
    ReleaseFocus(things[3])
  end)
  Attack.After(2, function()
    -- Destroyed in every order: children before parents and after.
    button:GetCaption():Destroy()
    for i = #things, 1, -2 do
      things[i]:Destroy()
    end
    ReleaseFocus(button)
  end)
  Attack.After(3, function()
    for _, t in ipairs(things) do
      pcall(ReleaseFocus, t)
      pcall(SetFocusTo, t)
      pcall(t.Destroy, t)
    end
  end)
  Attack.After(4, function()
    for _, t in ipairs(things) do
      pcall(SetFocusTo, t)
      pcall(ReleaseFocus, t)
    end
  end)
  Attack.After(6, Attack.End)
end)
