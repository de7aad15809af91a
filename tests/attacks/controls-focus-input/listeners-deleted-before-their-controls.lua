-- Buttons and list boxes whose listener screens (plain and scripted) are
-- destroyed and deleted before them, and buttons made with a screen of a
-- finished level as listener; the controls are then hovered, stopped and
-- restarted, and given a new listener through a new button in their place.

CListener = Class(ScreenBase)

local kept = {}
local heard = 0

function CListener:OnDefaultButtonMouseEnter(name)
  heard = heard + 1
  self.screen:Destroy()
end

function CListener:OnDefaultButtonMouseLeave(name)
  heard = heard + 1
end

function CListener:OnListboxClicked(list, item)
  heard = heard + 1
end

function ScreenButtonMouseEnter(name)
  heard = heard + 1
end

Attack.Start(function()
  local plain = CreateScreen()
  local scripted = Attack.Screen("CListener")
  for i, listener in ipairs({ plain, scripted, plain, scripted }) do
    local b = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "b" .. i, listener)
    b:SetXY(200 * i, 300)
    b:SetRect(200 * i - 60, 240, 120, 120)
    b:UseRectTestpointOnly(true)
    table.insert(kept, b)
    local list = CreateListBoxEntityEx("l" .. i, listener)
    list:SetXY(200 * i, 300)
    list:SetRectSize(120, 120)
    list:AddItem("x", 1)
    table.insert(kept, list)
  end
  Attack.After(1, function()
    plain:Destroy()
    MouseHolder:SetXY(400, 300)
  end)
  Attack.After(3, function()
    scripted:ScreenDestroy()
    scripted:Destroy()
    MouseHolder:SetXY(200, 300)
  end)
  for f = 4, 12 do
    Attack.After(f, function()
      MouseHolder:SetXY(200 * (f % 4 + 1), 300)
      for _, c in ipairs(kept) do
        pcall(c.Stop, c)
        pcall(c.Go, c)
      end
      -- Listeners that went are refused or taken as none.
      pcall(CreateButton, "ButtonUp", "ButtonOver", "ButtonDown", "late", plain)
      pcall(CreateListBoxEntityEx, "late", scripted)
    end)
  end
  Attack.After(14, function()
    Log("listeners heard " .. heard .. " times")
    Attack.End()
  end)
end)
