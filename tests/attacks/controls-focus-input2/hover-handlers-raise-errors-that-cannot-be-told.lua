-- attack: app.ini ScriptTimeLimit=2
-- A button's enter and leave handlers raise error values that cannot be
-- turned into text: a table whose __tostring raises again, one whose
-- __tostring never returns, one that returns a table, and a huge string.

CRaiser = Class(ScreenBase)

local kinds = {
  function() error(setmetatable({}, { __tostring = function() error("again") end })) end,
  function() error(setmetatable({}, { __tostring = function() while true do end end })) end,
  function() error(setmetatable({}, { __tostring = function() return {} end })) end,
  function() error(string.rep("e", 10000000)) end,
  function() error(nil) end,
  function() error(coroutine.create(function() end)) end,
}
local turn = 0
function RaiserHandler()
  turn = turn + 1
  kinds[(turn - 1) % #kinds + 1]()
end

function CRaiser:Build()
  local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "raiser", self.screen)
  b:AttachTo(self.screen)
  b:UseRectTestpointOnly(true)
  b:SetRect(0, 0, 300, 300)
  b:SetXY(400, 400)
  b:SetEventHandlerOnEnter("RaiserHandler")
  b:SetEventHandlerOnLeave("RaiserHandler")
end

function CRaiser:OnDefaultButtonMouseEnter(name) RaiserHandler() end

Attack.Start(function()
  local screen = Attack.Screen("CRaiser")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  for i = 1, 8 do
    Attack.After(i, function() MouseHolder:SetXY(i % 2 == 1 and 400 or 10, 400) end)
  end
  Attack.After(10, Attack.End)
end)
