-- A screen's update makes entities and destroys them in the same call,
-- some twice, some with their parent first, and uses the references it
-- kept in the next frames.

CFactory = Class(ScreenBase)

local frames = 0
local kept = {}

function CFactory:Update(dt)
  frames = frames + 1
  if frames > 20 then
    Log("entities made and destroyed in 20 updates")
    Attack.End()
    return
  end
  local s = self.screen
  for _, old in ipairs(kept) do
    pcall(old.SetXY, old, 1, 2)
    pcall(old.Destroy, old)
  end
  kept = {}
  local parent = CreateTextEntityWOLocalization(MAIN_FONT, "parent")
  parent:AttachTo(s)
  for i = 1, 40 do
    local text = CreateTextEntityWOLocalization(MAIN_FONT, "child " .. i)
    text:AttachTo(i % 2 == 0 and parent or s)
    if i % 3 == 0 then
      text:Destroy()
      pcall(text.Destroy, text)
    end
    table.insert(kept, text)
  end
  parent:Destroy()
  table.insert(kept, parent)
  local picture = s:CreateAnimation("data/texture/ui/dialog.png")
  picture:Destroy()
  table.insert(kept, picture)
end

Attack.Start(function()
  local screen = Attack.Screen("CFactory")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
end)
