-- attack: app.ini ScriptTimeLimit=2
-- Screens whose focus calls switch the current screen again: losing the
-- focus makes another screen current (nested up to twelve deep), gaining it
-- makes no screen current or ends the screen; the stack and the focus are
-- then used while the screens fade out.

CFlip = Class(ScreenBase)

local screens = {}
local nested = 0
local switches = 0

function CFlip:OnDefaultLostFocus()
  nested = nested + 1
  switches = switches + 1
  if nested < 12 and switches < 2000 then
    local target = screens[(nested * 3 + switches) % #screens + 1]
    pcall(GM.SetCurrentScreen, GM, target)
  end
  nested = nested - 1
end

function CFlip:OnDefaultGainFocus()
  local index = self.index or 0
  if index % 3 == 0 then
    GM:SetCurrentScreen(nil)
  elseif index % 3 == 1 then
    self.screen:ScreenDestroy()
    self.screen:SetFadeSpeedMultiplier(50)
  end
end

function CFlip:Update(dt)
  switches = 0
  pcall(GM.SetCurrentScreen, GM, screens[math.random(#screens)])
end

Attack.Start(function()
  Attack.After(10, Attack.End)
  for i = 1, 8 do
    local screen = Attack.Screen("CFlip")
    screen:GetAssociatedLuaObject().index = i
    table.insert(screens, screen)
  end
  for _, screen in ipairs(screens) do
    screen:ScreenShow()
    switches = 0
    pcall(GM.SetCurrentScreen, GM, screen)
  end
end)
