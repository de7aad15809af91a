-- Two scripted screens whose OnDefaultLostFocus each make the other one
-- current again, and whose OnDefaultGainFocus make the other current:
-- the screen controller's switch re-enters itself from the focus calls.

CPingA = Class()
CPingB = Class()
local screens = {}
local calls = 0
local function Other(self) return self == screens.a_obj and screens.b or screens.a end

for _, cls in ipairs({ CPingA, CPingB }) do
  cls.init = function(self, name, screen) self.screen = screen end
  cls.OnDefaultLostFocus = function(self)
    calls = calls + 1
    if calls < 300 then
      GM:SetCurrentScreen(self.screen == screens.a and screens.b or screens.a)
    end
  end
  cls.OnDefaultGainFocus = function(self)
    calls = calls + 1
    if calls < 300 then
      GM:SetCurrentScreen(self.screen == screens.a and screens.b or screens.a)
    end
  end
end

Attack.Start(function()
  Attack.After(1, function()
    screens.a = Attack.Screen("CPingA")
    screens.b = Attack.Screen("CPingB")
    GM:SetCurrentScreen(screens.a)
    Log("focus calls: " .. calls)
  end)
  Attack.After(2, function()
    calls = 0
    GM:SetCurrentScreen(nil)
    screens.a:ScreenDestroy()
    GM:SetCurrentScreen(screens.b)
    Log("focus calls: " .. calls)
  end)
  Attack.After(4, function()
    calls = 300
    Log("current: " .. tostring(GM:GetCurrentScreen()))
    Attack.End()
  end)
end)
