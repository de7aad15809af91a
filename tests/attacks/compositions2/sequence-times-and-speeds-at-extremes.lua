-- Sequences with not-a-number, infinite, zero and negative durations,
-- speeds, delays, stop points and times, cyclic and not, nested, played,
-- paused, resumed and rewound with such numbers for several frames.

Attack.Start(function()
  local screen = GM:GetCurrentScreen()
  local nan, inf = 0 / 0, math.huge
  local numbers = { nan, inf, -inf, 0, -0.0, -1, 1e-30, 1e30, 0.01 }
  local sequences = {}
  for i, duration in ipairs(numbers) do
    for j, speed in ipairs(numbers) do
      local sequence = CreateCompositionSequence()
      local element = CreateCompositionElement("data/texture/ui/check_on.png")
      element:GetEffector():SetKey(5, 0, 1)
      element:GetEffector():SetKey(5, 0.5, 2)
      sequence:AddElement(element)
      if j % 3 == 0 then
        local nested = CreateCompositionSequence()
        nested:SetDuration(numbers[(i + j) % #numbers + 1])
        nested:SetSpeed(speed)
        sequence:AddElement(nested)
        nested:Play()
      end
      sequence:SetDuration(duration)
      sequence:SetSpeed(speed)
      sequence:SetCyclic((i + j) % 2 == 0)
      sequence:SetDestroysOnEnd(j % 4 == 0)
      sequence:SetVisibleRect(numbers[j], numbers[i])
      sequence:AttachTo(screen)
      sequence:SetXY(numbers[i], numbers[j])
      sequence:SetScale(numbers[(i * j) % #numbers + 1])
      sequence:PlayWithDelay(numbers[(i + 2 * j) % #numbers + 1])
      table.insert(sequences, sequence)
    end
  end
  Attack.After(3, function()
    for i, sequence in ipairs(sequences) do
      local a, b = numbers[i % #numbers + 1], numbers[(i * 7) % #numbers + 1]
      pcall(sequence.PlayFrom, sequence, a, b)
      pcall(sequence.Rewind, sequence, b)
      if i % 5 == 0 then pcall(sequence.Pause, sequence) end
    end
  end)
  Attack.After(6, function()
    for i, sequence in ipairs(sequences) do
      pcall(sequence.Resume, sequence)
      pcall(sequence.PlayFrom, sequence, numbers[(i * 3) % #numbers + 1])
      pcall(sequence.Rewind, sequence, i % 2 == 0)
    end
  end)
  Attack.After(9, Attack.End)
end)
