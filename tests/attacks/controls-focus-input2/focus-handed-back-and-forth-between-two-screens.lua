-- Two screens hand the focus to each other from their gain-focus
-- callbacks, and each destroys the other now and then: the focus stack
-- grows from inside its own calls, and entries die while the calls run.

CPingA = Class(ScreenBase)
CPingB = Class(ScreenBase)

local A, B
local count = 0

function CPingA:OnDefaultGainFocus()
  count = count + 1
  if B then SetFocusTo(B) end
end

function CPingB:OnDefaultGainFocus()
  count = count + 1
  if A then SetFocusTo(A) end
  if count % 50 == 0 and A then A:Destroy() end
end

function CPingB:OnDefaultLostFocus()
  if A then ReleaseFocus(A) end
end

Attack.Start(function()
  A = Attack.Screen("CPingA")
  B = Attack.Screen("CPingB")
  Attack.After(1, function() SetFocusTo(A) end)
  Attack.After(3, function()
    pcall(SetFocusTo, B)
    pcall(ReleaseFocus, A)
    B:Destroy()
  end)
  Attack.After(5, function()
    pcall(SetFocusTo, A)
    pcall(SetFocusTo, B)
    Log("focus changes " .. count)
    Attack.End()
  end)
end)
