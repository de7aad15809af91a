-- An element given to two sequences, taken out of the one that owned it
-- (which deletes it), and used afterwards: as an element, a parent element,
-- an attach target, through its effector and its texture.

CStage = Class(ScreenBase)

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local a = CreateCompositionSequence()
  local b = CreateCompositionSequence()
  local e = CreateCompositionElement("data/texture/ui/dialog.png")
  local child = CreateCompositionElement("data/texture/ui/slot.png")
  local effector = e:GetEffector()
  local texture = e:GetTexture()
  a:AddElement(e)
  b:AddElement(e)
  a:AddElement(e)
  b:AddElement(child)
  child:SetParentElement(e)
  a:AttachTo(screen)
  b:AttachTo(screen)
  a:Play()
  b:Play()
  local runner = CreateAnimationEffector()
  runner:AttachTo(e)
  runner:SetKey(1, 0, 0)
  runner:SetKey(1, 1, 300)
  runner:Play()
  Attack.After(2, function()
    a:RemoveElement(e)
    pcall(a.RemoveElement, a, e)
    for _, call in ipairs({
      function() b:AddElement(e) end,
      function() child:SetParentElement(e) end,
      function() e:SetParentElement(child) end,
      function() effector:SetKey(1, 0, 5) end,
      function() effector:Play() end,
      function() texture:SetFrame(3) end,
      function() runner:AttachTo(e) end,
      function() screen:AttachElement(e) end,
      function() e:AttachTo(screen) end,
      function() b:RemoveElement(e) end,
      function() Log(tostring(child:GetParentElement())) end,
    }) do
      local ok, err = pcall(call)
      Log("after removal: " .. tostring(ok) .. " " .. tostring(err))
    end
  end)
  Attack.After(4, function()
    b:RemoveElement(child)
    pcall(b.RemoveElement, b, child)
    pcall(runner.Play, runner)
  end)
  Attack.After(6, Attack.End)
end)
