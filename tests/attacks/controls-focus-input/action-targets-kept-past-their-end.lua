-- Controls' actions are given targets that are deleted entities, the
-- controls themselves, tables that hold the controls and have finalizers
-- that use them, and nil after a target; the controls go before and after
-- their targets, and the finalizers run as the game ends.

local controls = {}

Attack.Start(function()
  local makers = { CreateSlider, CreateCheckBox, CreateTextField,
                   function() return CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "b", nil) end }
  for round = 1, 5 do
    for _, make in ipairs(makers) do
      local c = make()
      c:SetRect(100, 100, 50, 50)
      local target = setmetatable({ control = c }, { __gc = function(t)
        pcall(t.control.SetAction, t.control, "Gone", t)
        pcall(t.control.SetXY, t.control, 1, 1)
        pcall(SetFocusTo, t.control)
      end })
      if round == 1 then
        c:SetAction("OnAction", target)
      elseif round == 2 then
        c:SetAction("OnAction", c)
      elseif round == 3 then
        local other = CreateScreen()
        c:SetAction("OnAction", other)
        other:Destroy()
      elseif round == 4 then
        c:SetAction("OnAction", target)
        c:SetAction("OnAction", nil)
        c:SetAction("OnAction")
      else
        c:SetAction(string.rep("x", 100000), target)
        c:SetActionSound(string.rep("s", 100000))
      end
      c:SetKeyEquivalent(({ 2147483647, -2147483647 - 1, 0, 1, 2, 13 })[round])
      c:SetTag(-2147483647 - 1)
      c:SetAttribute("Font name", target.control and 1 or "x")
      table.insert(controls, c)
    end
  end
  Attack.After(1, function()
    for i, c in ipairs(controls) do
      if i % 2 == 0 then
        c:Destroy()
      end
    end
    collectgarbage()
  end)
  Attack.After(3, function()
    for _, c in ipairs(controls) do
      pcall(c.SetAction, c, "Late", c)
      pcall(c.GetKeyEquivalent, c)
      pcall(c.IsEnabled, c)
    end
    collectgarbage()
    KEPT = controls
  end)
  Attack.After(5, Attack.End)
end)
