-- The cursor is changed from buttons' enter and leave handlers and from the
-- listener, at once and after delays of NaN, the infinities, negative and
-- huge values, to names that are not cursors, empty, a megabyte long, and
-- with cursor modes out of range, every frame as the mouse moves.

local names = { "CursorActive", "CursorDefault", "", "NoSuchCursor", string.rep("c", 1024 * 1024), "CursorEmpty",
                "CursorDoorLeftDown", "\0", "UiSelect" }
local delays = { 0 / 0, math.huge, -math.huge, -1, 0, 1e-30, 1e30 }
local modes = { -1, 0, 1, 2, 3, 4, 2147483647, -2147483647 - 1 }
local count = 0

local function Churn()
  count = count + 1
  local name = names[count % #names + 1]
  pcall(APP.SetCustomCursor, APP, name)
  pcall(APP.SetCustomCursor, APP, names[(count + 3) % #names + 1], delays[count % #delays + 1])
  pcall(APP.SetCursorMode, APP, modes[count % #modes + 1])
  pcall(APP.SetTrackMouseNotOverWindow, APP, count % 2 == 0)
  pcall(function() GetEngine():SetCursor(name) end)
end

CursorEnter = Churn
CursorLeave = Churn

CCursors = Class(ScreenBase)

function CCursors:OnDefaultButtonMouseEnter(name)
  Churn()
end

function CCursors:OnDefaultButtonMouseLeave(name)
  Churn()
end

function CCursors:Build()
  for i = 1, 4 do
    local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "cursor" .. i, self.screen)
    b:AttachTo(self.screen)
    b:SetXY(200 * i, 384)
    b:SetRect(200 * i - 90, 284, 180, 200)
    b:UseRectTestpointOnly(true)
    b:SetEventHandlerOnEnter("CursorEnter")
    b:SetEventHandlerOnLeave("CursorLeave")
  end
end

Attack.Start(function()
  local s = Attack.Screen("CCursors")
  s:ScreenShow()
  GM:SetCurrentScreen(s)
  for f = 1, 16 do
    Attack.After(f, function()
      MouseHolder:SetXY(100 * f % 1000, 384)
      Churn()
    end)
  end
  Attack.After(18, function()
    pcall(APP.SetCursorMode, APP, 1)
    APP:SetCustomCursor("CursorDefault")
    Log(count .. " cursor changes")
    Attack.End()
  end)
end)
