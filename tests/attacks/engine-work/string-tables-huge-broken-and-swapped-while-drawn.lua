-- String tables written by the script (one of a hundred thousand entries,
-- texts past the longest a table holds, names past the longest name, an
-- unclosed quote, a broken CSV) are loaded in turn while text entities and
-- the credits look their keys up and draw them.

CStrings = Class(ScreenBase)

local frames = 0
local tables = {}

local function Write(path, text)
  local f = assert(io.open(path, "wb"))
  f:write(text)
  f:close()
  table.insert(tables, path)
end

local function Prepare()
  local many = { "[HGESTRINGTABLE]\n" }
  for i = 1, 100000 do many[#many + 1] = "K" .. i .. ' = "text ' .. i .. '"\n' end
  many[#many + 1] = 'CREDITS_PRODUCERS = "' .. string.rep("P", 20000) .. '"\n'
  Write("data/text/many.txt", table.concat(many))
  Write("data/text/long.txt", "\239\187\191[HGESTRINGTABLE]\n" .. string.rep("N", 5000) .. ' = "x"\nLONG = "' ..
        string.rep("\\n\\", 30000) .. '"\nCREDITS_ARTISTS = "' .. string.rep("%s%n%%", 5000) .. '"\nEND_OF_STRINGS = "')
  Write("data/text/open.txt", '[HGESTRINGTABLE]\nA = "never closed ' .. string.rep("\\", 9999))
  Write("data/text/bad.txt", "[HGESTRINGTABLE]" .. string.rep("=", 5000))
  Write("data/text/empty.txt", "")
  Write("data/text/broken.csv", string.rep('"a;;"";b\\n\\n;' .. string.rep("c", 9000) .. "\n", 200) ..
        'LONG;"' .. string.rep('""', 20000) .. "\n;;;;\n#x;y\n\"unclosed")
  Write("data/text/keys.csv", string.rep("CREDITS_MUSIC_SOUND;" .. string.rep("m", 10000) .. "\n", 1000))
  table.insert(tables, "data/text/missing.txt")
  table.insert(tables, "data/text/strings.txt")
end

function CStrings:Build()
  Prepare()
  self.texts = {}
  for i = 1, 6 do
    local t = CreateTextEntity(MAIN_FONT, "LONG")
    t:AttachTo(self.screen)
    t:SetXY(512, 100 * i)
    t:SetBorderSize(i % 2 == 0 and 400 or -1, 80)
    table.insert(self.texts, t)
  end
  local credits = CreateCreditsText()
  credits:SetRect(100, 100, 800, 600)
end

function CStrings:Update(dt)
  frames = frames + 1
  local path = tables[(frames % #tables) + 1]
  SetStringTable(path)
  for i, t in ipairs(self.texts) do
    local key = ({ "LONG", "K99999", "A", "CREDITS_PRODUCERS", "END_OF_STRINGS", "NO_SOUND_CARD" })[i]
    t:SetText(GetString(key))
  end
  GetString(string.rep("k", 100000))
  if frames == #tables + 2 then
    SetStringTable("data/text/strings.txt")
    Attack.After(1, Attack.End)
  end
end

Attack.Start(function()
  local screen = Attack.Screen("CStrings")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
end)

-- Ends the game even when the screen above could not be made.
Attack.Start(function() Attack.After(40, Attack.End) end)
