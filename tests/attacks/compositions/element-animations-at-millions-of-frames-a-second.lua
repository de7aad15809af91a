-- attack: time-limit 60
-- Forty composition elements whose animations are set to play at hundreds
-- of millions of frames a second: each element's update steps its animation
-- frame by frame through every frame that fits in the frame's time. The
-- game should still draw its next ten frames within a minute.

CStage = Class(ScreenBase)

local frames = 0

function CStage:Update(dt)
  frames = frames + 1
end

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local sequence = CreateCompositionSequence()
  for i = 1, 40 do
    local e = CreateCompositionElement("data/texture/ui/dialog.png")
    local texture = e:GetTexture()
    texture:SetFrames(16)
    texture:SetSpeed(2e8 + i * 1e7)
    texture:Play()
    sequence:AddElement(e)
  end
  sequence:AttachTo(screen)
  sequence:Play()
  Attack.After(10, function()
    Log("frames drawn: " .. frames)
    Attack.End()
  end)
end)
