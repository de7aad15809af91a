-- attack: time-limit 60
-- Hundreds of game objects each get a frames effector whose keys ask for
-- two billion frames within a microsecond, looping: every update of every
-- effector runs into its per-update step cap. The frames must stay short.

CFrames = Class(ScreenBase)

local COUNT = 400
local frames = 0
local last = os.clock()

function CFrames:Build()
  for i = 1, COUNT do
    local object = self.screen:CreateObject("o" .. i, CreateAnimation("data/texture/ui/dialog.png", 0, 0, 4, 4, 1000, 30),
                                            100 + i % 800, 300, 2, 0, 1, 1)
    local e = CreateFramesEffector()
    e:SetKey(0, 0)
    e:SetKey(0.000001, 2147483647)
    e:SetKey(0.000002, -2147483647)
    e:SetMode(i % 2 == 0 and 4 or 12)
    e:AttachToGameObject(object)
    e:Play()
  end
end

function CFrames:Update(dt)
  frames = frames + 1
  local now = os.clock()
  Log(string.format("frame %d: %.2f s", frames, now - last))
  last = now
  if frames == 6 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local screen = Attack.Screen("CFrames")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
end)

-- Ends the game even when the screen above could not be made.
Attack.Start(function() Attack.After(40, Attack.End) end)
