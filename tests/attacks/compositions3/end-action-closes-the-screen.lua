-- Sequences on a screen run end actions that switch to a new screen and
-- destroy the old one (the sequences' parent), and replay themselves.
local T = "data/texture/ui/dialog.png"
local screens, seqs = {}, {}
local count = 0
local function Build(screen)
  for i = 1, 3 do
    local s = CreateCompositionSequence()
    local inner = CreateCompositionSequence()
    inner:AddElement(CreateCompositionElement(T))
    inner:SetDuration(0.02 * i)
    inner:SetEndAction("Swap")
    s:AddElement(inner)
    s:SetDuration(1)
    s:AttachTo(screen)
    s:Play(); inner:Play()
    table.insert(seqs, s); table.insert(seqs, inner)
  end
end
function Swap()
  count = count + 1
  if count > 6 then return end
  local old = screens[#screens]
  local screen = Attack.Screen("ScreenBase")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  table.insert(screens, screen)
  Build(screen)
  pcall(old.Destroy, old)
  for _, s in ipairs(seqs) do pcall(s.Play, s) end
end
Attack.Start(function()
  local screen = Attack.Screen("ScreenBase")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  table.insert(screens, screen)
  Build(screen)
end)
Attack.After(15, Attack.End)
