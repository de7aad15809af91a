-- Elements whose animation frames are spread over their effector's window
-- with windows that are empty, reversed, NaN, infinite or tiny, delays of
-- every sign, animations of one frame and of 2^31-1 frames, reverse and
-- not, played, rewound to either end and set to odd times.

CStage = Class(ScreenBase)

local huge, nan = math.huge, 0 / 0
local windows = { { 0, 0 }, { 1, 0 }, { nan, 1 }, { 0, nan }, { -huge, huge }, { huge, huge }, { 1e-45, 2e-45 },
                  { -1, -1 }, { 0, 1e38 }, { -1e38, 0 } }
local delays = { 0, -1, nan, huge, -huge, 0.01 }

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local sequence = CreateCompositionSequence()
  for i, w in ipairs(windows) do
    for j, d in ipairs(delays) do
      local e = CreateCompositionElement("data/texture/ui/dialog.png")
      local t = e:GetTexture()
      t:SetFrames(({ 1, 2, 2 ^ 31 - 1, 0, -5 })[(i + j) % 5 + 1])
      t:SetMode(({ 0, 1, 2, 3, 8, 9 })[(i * j) % 6 + 1])
      e:SetFrameSynchronizationActive(true)
      local fx = e:GetEffector()
      fx:SetLifeTime(w[1], w[2])
      fx:SetKey(1, 0, i * 10)
      fx:SetKey(1, 1, i * 20)
      fx:PlayAt(d)
      sequence:AddElement(e)
    end
  end
  sequence:AttachTo(screen)
  sequence:SetDuration(0.05)
  sequence:SetCyclic(true)
  sequence:Play()
  Attack.After(3, function()
    sequence:Rewind(true)
    sequence:Rewind(nan)
    sequence:Rewind(huge)
    sequence:Rewind(-huge)
    sequence:Rewind(false)
    sequence:PlayFrom(nan, nan)
  end)
  Attack.After(6, Attack.End)
end)
