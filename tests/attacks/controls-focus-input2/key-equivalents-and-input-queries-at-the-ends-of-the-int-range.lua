-- Controls get key equivalents outside any key code, and the input
-- queries are asked about key codes outside the key table, NaN and
-- infinite codes, in every frame.

CKeys = Class(ScreenBase)

local codes = { -1, 0, 255, 256, 257, 1000, 2147483647, -2147483648, 1e10, -1e10, 0 / 0, math.huge, -math.huge }

function CKeys:Build()
  for i, code in ipairs(codes) do
    local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "k" .. i, self.screen)
    b:AttachTo(self.screen)
    b:SetKeyEquivalent(code)
    b:SetAction("KeyAction")
    local t = CreateTextField()
    t:AttachTo(self.screen)
    t:SetKeyEquivalent(code)
    t:SetEditable(true)
    local s = CreateSlider()
    s:AttachTo(self.screen)
    s:SetKeyEquivalent(code)
  end
end

function KeyAction() Log("key action") end

function CKeys:Update(dt)
  for _, code in ipairs(codes) do
    Input_KeyDown(code)
    Input_GetKeyState(code)
  end
  Input_GetKey()
  GetMousePos()
end

Attack.Start(function()
  local screen = Attack.Screen("CKeys")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  Attack.After(4, Attack.End)
end)
