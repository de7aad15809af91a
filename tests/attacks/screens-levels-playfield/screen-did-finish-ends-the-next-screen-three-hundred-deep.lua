-- ScreenDidFinish makes a new screen current and ends it from inside the
-- call, so finishes nest inside finishes three hundred deep; each level also
-- finishes its own screen again and makes the finished one current.

local depth = 0
local deepest = 0
local screens = {}

CChain = Class(ScreenBase)

function ScreenDidFinish(screen)
  depth = depth + 1
  deepest = math.max(deepest, depth)
  if #screens < 300 then
    local nextScreen = Attack.Screen("CChain")
    table.insert(screens, nextScreen)
    GM:SetCurrentScreen(nextScreen)
    nextScreen:ScreenDestroy()
  end
  pcall(screen.Finish, screen)
  pcall(GM.SetCurrentScreen, GM, screen)
  depth = depth - 1
end

Attack.Start(function()
  local first = Attack.Screen("CChain")
  GM:SetCurrentScreen(first)
  first:ScreenDestroy()
  Log("deepest finish: " .. deepest .. ", screens: " .. #screens)
  Attack.After(3, function()
    for _, screen in ipairs(screens) do
      pcall(screen.Finish, screen)
    end
  end)
  Attack.After(5, Attack.End)
end)
