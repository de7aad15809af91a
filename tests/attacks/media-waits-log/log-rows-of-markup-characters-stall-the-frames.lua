-- attack: time-limit 60
-- Ten frames each log 20 rows of 16 KB of '&' and '<' (distinct rows, so
-- that the flood gate writes the first hundred and the summaries quote
-- them): 200 calls that should take milliseconds.

local function Words(i)
  local s = {}
  repeat
    s[#s + 1] = string.char(97 + i % 26)
    i = math.floor(i / 26)
  until i == 0
  return table.concat(s)
end

Attack.Start(function()
  local marks = string.rep("&<", 8192)
  for frame = 1, 10 do
    Attack.After(frame, function()
      for i = 1, 20 do
        Log(Words(frame * 100 + i) .. " " .. marks)
      end
    end)
  end
  Attack.After(12, Attack.End)
end)
