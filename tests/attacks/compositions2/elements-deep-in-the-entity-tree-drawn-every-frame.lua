-- attack: time-limit 90
-- Many composition elements of one sequence are attached as entity children
-- to the bottom of a chain as deep as the tree allows; each draw of an
-- element reads its screen position and scales along that chain. The script
-- does little work after setting it up.

Attack.Start(function()
  local root = CreateAutoRegisterEntity()
  local bottom = root
  for i = 1, 254 do
    local link = CreateAutoRegisterEntity()
    link:SetScale(1.0001)
    link:AttachTo(bottom)
    bottom = link
  end
  local sequence = CreateCompositionSequence()
  for i = 1, 1500 do
    local element = CreateCompositionElement("data/texture/ui/check_on.png")
    sequence:AddElement(element)
    element:AttachTo(bottom)
  end
  sequence:AttachTo(GM:GetCurrentScreen())
  sequence:SetDuration(100)
  sequence:Play()
  local started = os.clock()
  for frame = 1, 20 do
    Attack.After(frame, function()
      Log("frame " .. frame .. " after " .. (os.clock() - started) .. " s of processor time")
    end)
  end
  Attack.After(21, Attack.End)
end)
