-- A screen takes the focus back from inside its own LostFocus, so that the
-- focus calls nest until the scripts' nesting limit; at every level the
-- callback drops fresh references to engine objects and runs the collector,
-- so that their finalizers fall due where no further call may nest.

CDeep = Class(ScreenBase)

local depth, deepest = 0, 0

-- The collector, run through `extra` more nested calls.
local function CollectAt(extra)
  if extra == 0 then
    collectgarbage()
  else
    pcall(CollectAt, extra - 1)
  end
end

local function Garbage()
  for i = 1, 20 do
    local _ = GM:GetCurrentScreen()
  end
end

function CDeep:OnDefaultLostFocus()
  depth = depth + 1
  deepest = math.max(deepest, depth)
  for extra = 0, 4 do
    Garbage()
    pcall(CollectAt, extra)
  end
  SetFocusTo(self.screen)
  depth = depth - 1
end

Attack.Start(function()
  local deep = Attack.Screen("CDeep")
  GM:SetCurrentScreen(deep)
  Attack.After(1, function()
    SetFocusTo(CreateScreen())
    Log("focus calls nested " .. deepest .. " deep")
  end)
  Attack.After(2, function()
    collectgarbage()
    Attack.End()
  end)
end)
