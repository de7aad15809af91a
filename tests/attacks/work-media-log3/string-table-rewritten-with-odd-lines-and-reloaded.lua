-- A string table file is rewritten with a huge value, unclosed quotes, no
-- header, repeated and empty keys and binary junk, then loaded and read.

local path = "data/text/evil.txt"
local function Write(c)
  local out = io.open(path, "wb")
  out:write(c)
  out:close()
end

Attack.Start(function()
  local files = {
    '[HGESTRINGTABLE]\nBIG = "' .. string.rep("B", 2000000) .. '"\nEND_OF_STRINGS = "e"\n',
    '[HGESTRINGTABLE]\nOPEN = "never closed\n' .. string.rep("x", 100000),
    'no header\nA = "a"\n',
    '[HGESTRINGTABLE]\n' .. string.rep('K = "v"\n', 50000) .. ' = ""\n= "x"\n""=""\n',
    '[HGESTRINGTABLE]\nQ = "' .. string.rep('\\"', 50000) .. '"\n',
    '[HGESTRINGTABLE]\n' .. string.rep("\0\255\r", 10000),
    '',
    '[HGESTRINGTABLE]\nN = "\\n\\t\\' .. '"\n',
  }
  for _, c in ipairs(files) do
    Write(c)
    pcall(SetStringTable, path)
    for _, key in ipairs({ "BIG", "OPEN", "A", "K", "", "Q", "N", string.rep("k", 100000), "\0" }) do
      local ok, v = pcall(GetString, key)
      if ok and v then Log("string of " .. #v .. " bytes") end
    end
  end
  os.remove(path)
  pcall(SetStringTable, path)
  pcall(SetStringTable, "data/text")
  pcall(SetStringTable, "data/text/strings.txt")
  Attack.After(2, Attack.End)
end)
