-- Buttons report to a listener screen other than their parent; the
-- listener screens are destroyed (some bare engine screens, some scripted)
-- while the buttons go on taking and losing the hover, and a button is
-- made with a screen that is already gone as its listener.

CListener = Class(ScreenBase)
local heard = 0
function CListener:OnDefaultButtonMouseEnter(name) heard = heard + 1 end
function CListener:OnDefaultButtonMouseLeave(name) heard = heard + 1 end

Attack.Start(function()
  local host = Attack.Screen("ScreenBase")
  host:ScreenShow()
  GM:SetCurrentScreen(host)
  local listeners = { Attack.Screen("CListener"), CreateScreen(), Attack.Screen("CListener") }
  local buttons = {}
  for i, l in ipairs(listeners) do
    local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "lb" .. i, l)
    b:AttachTo(host)
    b:UseRectTestpointOnly(true)
    b:SetRect(0, 0, 300, 300)
    b:SetXY(400, 400)
    b:SetZ(i)
    buttons[i] = b
  end
  local lb = CreateListBoxEntityEx("lx", listeners[2])
  lb:AttachTo(host)
  Attack.After(1, function() MouseHolder:SetXY(400, 400) end)
  Attack.After(2, function()
    for _, l in ipairs(listeners) do l:Destroy() end
    buttons[3]:SetZ(-5)
  end)
  Attack.After(3, function() MouseHolder:SetXY(10, 10) end)
  Attack.After(4, function()
    for i, l in ipairs(listeners) do
      local ok, b = pcall(CreateButton, "ButtonUp", "ButtonOver", "ButtonDown", "late" .. i, l)
      if ok and b then
        b:AttachTo(host)
        b:UseRectTestpointOnly(true)
        b:SetRect(0, 0, 300, 300)
        b:SetXY(400, 400)
      end
      pcall(CreateListBoxEntityEx, "ll" .. i, l)
    end
    MouseHolder:SetXY(400, 400)
  end)
  Attack.After(6, function() MouseHolder:SetXY(10, 10) end)
  Attack.After(8, function()
    Log("listener calls " .. heard)
    Attack.End()
  end)
end)
