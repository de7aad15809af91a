-- A button's enter handler destroys the button, its caption and the plain
-- screen that listens to it, in the very call that reports the enter; the
-- listener's ButtonMouseEnter follows. References kept are used afterwards.

local frames = 0
local kept = {}
local listener

function EnterKills()
  Log("enter handler kills " .. #kept)
  for _, b in ipairs(kept) do
    pcall(function() b:GetCaption():Destroy() end)
    pcall(b.Destroy, b)
  end
  if listener then
    pcall(listener.ScreenDestroy, listener)
    pcall(listener.Destroy, listener)
  end
end

function LeaveKills()
  EnterKills()
end

local function MakeButtons()
  listener = CreateScreen()
  listener:ScreenShow()
  for i = 1, 5 do
    local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "kill" .. i, listener)
    b:SetRect(0, 0, 200, 200)
    b:SetXY(400, 400)
    b:SetZ(i)
    b:UseRectTestpointOnly(true)
    b:SetTitle("kill " .. i)
    b:SetEventHandlerOnEnter("EnterKills")
    b:SetEventHandlerOnLeave("LeaveKills")
    table.insert(kept, b)
  end
end

function ScreenButtonMouseEnter(name)
  Log("listener hears " .. name)
  for _, b in ipairs(kept) do
    pcall(b.SetTitle, b, "again " .. name)
    pcall(b.GetCaption, b)
  end
end

Attack.Start(function()
  MakeButtons()
  for f = 1, 12 do
    Attack.After(f, function()
      MouseHolder:SetXY(f % 2 == 0 and 400 or 10, 400)
      if f % 4 == 0 then
        MakeButtons()
      end
      for _, b in ipairs(kept) do
        pcall(b.IsMouseOver, b)
        pcall(b.Stop, b)
        pcall(b.Go, b)
      end
    end)
  end
  Attack.After(14, Attack.End)
end)
