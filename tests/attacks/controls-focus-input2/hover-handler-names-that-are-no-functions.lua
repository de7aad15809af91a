-- Enter and leave handlers named after globals that are no functions, or
-- that a script calls in ways no handler should: a table with __call, a
-- coroutine's yield, the harness's end, a very long or empty name, a
-- dotted name, and a name whose function replaces itself.

CNames = Class(ScreenBase)

local names = {
  "CNames", "coroutine.yield", "string", "NOT_THERE", string.rep("n", 100000), "",
  "CALLABLE", "SELF_REPLACING", "YIELDER", "_G",
}
CALLABLE = setmetatable({}, { __call = function() Log("callable handler") end })
function SELF_REPLACING() SELF_REPLACING = 5 end
YIELDER = coroutine.yield

function CNames:Build()
  for i, n in ipairs(names) do
    local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "n" .. i, self.screen)
    b:AttachTo(self.screen)
    b:UseRectTestpointOnly(true)
    b:SetRect(0, 0, 300, 300)
    b:SetXY(400, 400)
    b:SetZ(i)
    b:SetEventHandlerOnEnter(n)
    b:SetEventHandlerOnLeave(names[#names + 1 - i])
  end
end

Attack.Start(function()
  local screen = Attack.Screen("CNames")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  for i = 1, 6 do
    Attack.After(i, function() MouseHolder:SetXY(i % 2 == 1 and 400 or 10, 400) end)
  end
  Attack.After(8, Attack.End)
end)
