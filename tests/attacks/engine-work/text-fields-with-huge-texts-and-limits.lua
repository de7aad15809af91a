-- Text fields hold texts of megabytes, of format conversions and of line
-- feeds, with maximum lengths and trackings at their limits, editable and
-- not, and are scaled to 0, NaN and infinity while drawn each frame.

CFields = Class(ScreenBase)

local NAN = 0 / 0
local INF = math.huge
local values = { NAN, INF, -INF, 0, 1e-45, 1e38, -1, 1 }
local frames = 0
local fields = {}
local texts = {
  string.rep("%s%n%d%%", 100000),
  string.rep("W", 2000000),
  string.rep("\n", 100000),
  "",
  string.rep("\255", 5000),
}

function CFields:Build()
  for i = 1, 10 do
    local f = CreateTextField()
    f:AttachTo(self.screen)
    f:SetXY(512, 60 * i)
    f:SetRect(312, 60 * i - 20, 400, 40)
    f:SetAttribute("Font name", i % 4 == 0 and "data/Font/none.fnt" or MAIN_FONT)
    f:SetAttribute("Font name", i % 5 == 0 and 12345 or MAIN_FONT)
    f:SetEditable(i % 2 == 0)
    f:SetMaxLength(({ -1, 0, 2147483647, -2147483648, 1 })[(i % 5) + 1])
    table.insert(fields, f)
  end
end

function CFields:Update(dt)
  frames = frames + 1
  for i, f in ipairs(fields) do
    local k = i + frames
    f:SetText(texts[(k % #texts) + 1])
    pcall(f.SetTracking, f, values[(k % #values) + 1])
    f:SetScale(values[((k + 2) % #values) + 1])
    f:SetEditable(k % 2 == 0)
    f:GetText()
  end
  if frames == 10 then Attack.After(1, Attack.End) end
end

Attack.Start(function()
  local screen = Attack.Screen("CFields")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
end)

-- Ends the game even when the screen above could not be made.
Attack.Start(function() Attack.After(40, Attack.End) end)
