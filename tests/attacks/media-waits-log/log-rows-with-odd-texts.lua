-- Rows of the game log from texts no one writes: 5 MB long, NUL bytes,
-- every control character, invalid UTF-8, bare CR, markup that would end
-- the table or open a comment, thousands of distinct kinds in one call,
-- numbers that are not numbers; from a callback and from a finalizer at the
-- end.

local function Odd()
  local controls = {}
  for i = 0, 31 do
    controls[#controls + 1] = string.char(i)
  end
  local high = {}
  for i = 128, 255 do
    high[#high + 1] = string.char(i)
  end
  return {
    string.rep("long ", 1000000),
    "nul\0in the middle\0\0",
    table.concat(controls),
    table.concat(high),
    "\237\160\128\244\144\128\128\192\128\255\254",
    "line\rline\r\nline\n\n\n",
    "</TD></TR></TBODY></TABLE></FONT></body></html><!-- <script>x</script> &amp; &",
    "]]> <![CDATA[ <?xml ?>",
    "%s%s%s%n%n%d%x",
    string.rep("\n", 100000),
    string.rep("<", 20000),
  }
end

local function Words(i)
  -- A kind without digits: letters spell the number.
  local s = {}
  repeat
    s[#s + 1] = string.char(97 + i % 26)
    i = math.floor(i / 26)
  until i == 0
  return table.concat(s)
end

Attack.Start(function()
  for _, text in ipairs(Odd()) do
    Log(text)
    pcall(Log, text .. text)
  end
  for _, n in ipairs({ 0 / 0, 1 / 0, -1 / 0, -0.0, 1e39, -1e39, 1e-45, 2 ^ 63, -2 ^ 63, 2 ^ 31, 4.9e-324 }) do
    pcall(LogFloat, n)
    pcall(LogInt, n)
  end
  for i = 1, 2000 do
    Log("kind " .. Words(i) .. " " .. string.rep("z", i % 300))
  end
  Attack.After(1, function()
    for i = 1, 500 do
      error("error kind " .. Words(i), 0)
    end
  end)
  for i = 2, 6 do
    Attack.After(i, function()
      for j = 1, 300 do
        pcall(error, "quiet " .. Words(j))
        Log(Words(j * i) .. string.rep("\0\1\2", j % 7))
      end
    end)
  end
  KEPT = setmetatable({}, { __gc = function()
    for i = 1, 2000 do
      Log("from the finalizer " .. Words(i) .. string.rep("\255", i % 50))
    end
  end })
  Attack.After(8, Attack.End)
end)
