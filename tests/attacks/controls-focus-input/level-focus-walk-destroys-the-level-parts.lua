-- A level loses and gains the focus again and again while its panel's and
-- inventory's focus callbacks, run from inside the level's walk over them,
-- destroy the other one, detach themselves, push and release the level's
-- focus and end the level; the panel's buttons sit under the mouse.

local level
local calls = 0
local frame = 0

local function Mess(self)
  calls = calls + 1
  if calls > 400 or not level then
    return
  end
  if frame >= 4 then
    pcall(function() level:GetInventory():Destroy() end)
  end
  pcall(function() self.screen:Detach() end)
  pcall(ReleaseFocus, level)
  pcall(SetFocusTo, level)
  if frame >= 8 and calls % 7 == 0 then
    pcall(level.DestroySelf, level)
  end
end

Attack.Start(function()
  load_level(LEVELS[1].class, LEVELS[1].file)
  level = GM:GetCurrentScreen()
  CPanel.OnDefaultLostFocus = Mess
  CInventory.OnDefaultLostFocus = Mess
  CPanel.OnDefaultGainFocus = Mess
  local other = CreateScreen()
  for f = 1, 10 do
    Attack.After(f, function()
      calls = 0
      frame = f
      MouseHolder:SetXY(100 + (f % 2) * 850, PANEL_CENTER_Y)
      pcall(SetFocusTo, other)
      pcall(ReleaseFocus, other)
      pcall(ReleaseFocus, level)
      pcall(SetFocusTo, level)
      pcall(GM.SetCurrentScreen, GM, f % 2 == 0 and other or level)
      Log("frame " .. f .. ": " .. calls .. " focus callbacks")
    end)
  end
  Attack.After(12, Attack.End)
end)
