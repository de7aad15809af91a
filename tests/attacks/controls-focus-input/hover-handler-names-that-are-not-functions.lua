-- Enter and leave handlers named after globals that are not functions (a
-- table with a __call that destroys the button, a userdata, a number, nil),
-- after library functions that raise or never return quickly, after names
-- with dots, NUL bytes and a megabyte of text, swapped while they run.

local buttons = {}
local frames = 0

CALLABLE = setmetatable({}, { __call = function()
  for _, b in ipairs(buttons) do
    pcall(b.Destroy, b)
    pcall(b.SetEventHandlerOnEnter, b, "CALLABLE")
  end
end })
A_NUMBER = 42
A_STRING = "not a function"
A_TABLE = {}
function RAISES() error({ "a table as the error" }) end
function RAISES_NIL() error() end
function SWAPS()
  for _, b in ipairs(buttons) do
    pcall(b.SetEventHandlerOnEnter, b, "SWAPS_AGAIN")
    pcall(b.SetEventHandlerOnLeave, b, "SWAPS")
  end
end
function SWAPS_AGAIN()
  SWAPS_AGAIN = nil
  SWAPS = "now a string"
end

local names = { "CALLABLE", "APP", "MouseHolder", "A_NUMBER", "A_STRING", "A_TABLE", "RAISES", "RAISES_NIL",
                "SWAPS", "string.rep", "os.exit", "collectgarbage", "print", "error", "", "\0", "a\0b",
                string.rep("n", 1024 * 1024), "UNDEFINED_GLOBAL", "_G", "coroutine.yield", "coroutine" }

Attack.Start(function()
  for i, name in ipairs(names) do
    local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "h" .. i, nil)
    b:SetXY(512, 384)
    b:SetRect(312, 284, 400, 200)
    b:SetZ(i)
    b:UseRectTestpointOnly(true)
    b:SetEventHandlerOnEnter(name)
    b:SetEventHandlerOnLeave(names[#names - i + 1])
    table.insert(buttons, b)
  end
  for f = 1, 10 do
    Attack.After(f, function()
      MouseHolder:SetXY(f % 2 == 0 and 512 or 5, 384)
      for _, b in ipairs(buttons) do
        pcall(b.Stop, b)
        pcall(b.Go, b)
      end
    end)
  end
  Attack.After(12, Attack.End)
end)
