-- Sequences whose clock is fed NaN, infinite, zero, negative and huge
-- durations, speeds, delays and play ranges, cyclic and not, nested in one
-- another, for a few frames.

CStage = Class(ScreenBase)

local huge, nan = math.huge, 0 / 0
local odd = { nan, huge, -huge, 0, -0.0, -1, 1e-45, 1e38, -1e38, 2 ^ 31, 0.001 }

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local top = CreateCompositionSequence()
  local all = { top }
  for i, d in ipairs(odd) do
    for j, s in ipairs(odd) do
      local sequence = CreateCompositionSequence()
      local e = CreateCompositionElement("data/texture/ui/slot.png")
      e:GetEffector():SetKey(1, 0, 0)
      e:GetEffector():SetKey(1, 1, 50)
      sequence:AddElement(e)
      sequence:SetDuration(d)
      sequence:SetSpeed(s)
      sequence:SetCyclic((i + j) % 2 == 0)
      sequence:SetDestroysOnEnd((i + j) % 3 == 0)
      if j % 4 == 0 then
        sequence:PlayWithDelay(odd[(i + j) % #odd + 1])
      elseif j % 4 == 1 then
        sequence:PlayFrom(odd[i], odd[j])
      elseif j % 4 == 2 then
        sequence:PlayFrom(odd[j])
      else
        sequence:Play()
      end
      if (i + j) % 2 == 0 then
        top:AddElement(sequence)
      else
        sequence:AttachTo(screen)
      end
      table.insert(all, sequence)
    end
  end
  top:SetDuration(huge)
  top:SetSpeed(nan)
  top:AttachTo(screen)
  top:Play()
  Attack.After(3, function()
    for i, sequence in ipairs(all) do
      local t = odd[i % #odd + 1]
      pcall(sequence.Rewind, sequence, t)
      pcall(sequence.Rewind, sequence, i % 2 == 0)
      pcall(sequence.Pause, sequence)
      pcall(sequence.Resume, sequence)
      pcall(sequence.Resume, sequence)
      pcall(sequence.SetSpeed, sequence, odd[(i * 7) % #odd + 1])
    end
  end)
  Attack.After(6, Attack.End)
end)
