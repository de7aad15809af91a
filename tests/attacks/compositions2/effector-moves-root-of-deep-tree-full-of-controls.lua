-- attack: time-limit 90
-- An effector that loops moves the root of a chain as deep as the tree
-- allows, with many check boxes at its bottom: every move makes each box
-- recompute its screen rectangle along the whole chain, in every frame,
-- while no script runs. The script itself does little work.

Attack.Start(function()
  local root = CreateAutoRegisterEntity()
  root:SetName("root")
  local effector = CreateAnimationEffector()
  effector:AttachTo(root)
  effector:SetKey(1, 0, 0)
  effector:SetKey(1, 0.5, 300)
  effector:SetKey(2, 0, 0)
  effector:SetKey(2, 0.5, 200)
  effector:SetMode(4)
  effector:Go()
  local bottom = root
  for i = 1, 254 do
    local link = CreateAutoRegisterEntity()
    link:SetAngle(0.001)
    link:AttachTo(bottom)
    bottom = link
  end
  for i = 1, 1000 do
    CreateCheckBox():AttachTo(bottom)
  end
  local started = os.clock()
  for frame = 1, 14 do
    Attack.After(frame, function()
      Log("frame " .. frame .. " after " .. (os.clock() - started) .. " s of processor time")
    end)
  end
  Attack.After(15, Attack.End)
end)
