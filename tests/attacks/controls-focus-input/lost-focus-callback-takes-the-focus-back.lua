-- A screen that loses the focus takes it back from inside its LostFocus, and
-- the screen that gains it gives it away again from its GainFocus: every
-- push of the focus stack runs into another, until the scripts' nesting
-- limit stops it. Then both screens are destroyed while on the stack.

CGreedy = Class(ScreenBase)
CShy = Class(ScreenBase)

local greedy, shy
local count = 0

function CGreedy:OnDefaultLostFocus()
  count = count + 1
  SetFocusTo(self.screen)
end

function CShy:OnDefaultGainFocus()
  count = count + 1
  ReleaseFocus(self.screen)
  SetFocusTo(greedy)
end

Attack.Start(function()
  greedy = Attack.Screen("CGreedy")
  shy = Attack.Screen("CShy")
  Attack.After(1, function()
    SetFocusTo(greedy)
    SetFocusTo(shy)
    Log("focus calls: " .. count)
  end)
  Attack.After(2, function()
    count = 0
    GM:SetCurrentScreen(greedy)
    GM:SetCurrentScreen(shy)
    Log("current screen calls: " .. count)
  end)
  Attack.After(3, function()
    greedy:Destroy()
    ReleaseFocus(shy)
  end)
  Attack.After(4, function()
    shy:Destroy()
    pcall(SetFocusTo, greedy)
    pcall(ReleaseFocus, greedy)
  end)
  Attack.After(6, Attack.End)
end)
