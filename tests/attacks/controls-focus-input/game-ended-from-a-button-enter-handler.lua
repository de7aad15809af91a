-- The game is ended from a button's enter handler, from the listener that
-- hears the enter, and then from the leave handlers that the screens' end
-- sets off; the handlers go on making buttons, moving the mouse and pushing
-- the focus after the end was asked for, and again as the screens close.

CEnding = Class(ScreenBase)

local ended = 0
local made = 0

local function Busy()
  for i = 1, 3 do
    local ok, b = pcall(CreateButton, "ButtonUp", "ButtonOver", "ButtonDown", "late", nil)
    if ok and b then
      made = made + 1
      pcall(b.SetRect, b, 0, 0, 2000, 2000)
      pcall(b.SetEventHandlerOnEnter, b, "EndEnter")
      pcall(b.SetEventHandlerOnLeave, b, "EndLeave")
      pcall(b.Stop, b)
      pcall(b.Go, b)
    end
  end
  pcall(MouseHolder.SetXY, MouseHolder, 500 + ended, 400)
  pcall(SetFocusTo, MouseHolder)
end

function EndEnter()
  ended = ended + 1
  APP:PerformExit()
  Busy()
end

function EndLeave()
  ended = ended + 1
  APP:Exit()
  Busy()
end

function CEnding:OnDefaultButtonMouseEnter(name)
  APP:PerformExit()
  Busy()
end

function CEnding:OnDefaultButtonMouseLeave(name)
  Busy()
end

function CEnding:OnDefaultLostFocus()
  Busy()
end

function CEnding:OnDefaultBeforeDestroy()
  Busy()
  for _, c in ipairs(self.buttons or {}) do
    pcall(c.Stop, c)
    pcall(c.Go, c)
  end
end

function CEnding:Build()
  self.buttons = {}
  for i = 1, 3 do
    local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "end" .. i, self.screen)
    b:AttachTo(self.screen)
    b:SetXY(500, 400)
    b:SetRect(0, 0, 300, 300)
    b:UseRectTestpointOnly(true)
    b:SetEventHandlerOnEnter("EndEnter")
    b:SetEventHandlerOnLeave("EndLeave")
    table.insert(self.buttons, b)
  end
end

Attack.Start(function()
  local s = Attack.Screen("CEnding")
  s:ScreenShow()
  GM:SetCurrentScreen(s)
  Attack.After(2, function() MouseHolder:SetXY(500, 400) end)
  -- Should the enter never come, the game still ends.
  Attack.After(20, Attack.End)
end)
