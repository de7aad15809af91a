-- A hovered button's caption is destroyed, detached, attached to another
-- button and to the mouse holder, made again, and destroyed from the
-- enter and leave handlers that report to it, frame after frame.

local a, b
local frames = 0

function CaptionEnter()
  local caption = a:GetCaption()
  caption:Detach()
  caption:AttachTo(b)
  a:SetTitle("new " .. frames)
  b:GetCaption():Destroy()
end

function CaptionLeave()
  pcall(function() a:GetCaption():AttachTo(MouseHolder) end)
  pcall(function() b:GetCaption():Destroy() end)
  b:SetTitle(string.rep("%s%n", 50))
end

local function NewButton(name, x)
  local button = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", name, nil)
  button:SetXY(x, 300)
  button:SetRect(x - 80, 260, 160, 80)
  button:UseRectTestpointOnly(true)
  button:SetTitle(name)
  button:SetEventHandlerOnEnter("CaptionEnter")
  button:SetEventHandlerOnLeave("CaptionLeave")
  return button
end

Attack.Start(function()
  a = NewButton("a", 300)
  b = NewButton("b", 700)
  for f = 1, 16 do
    Attack.After(f, function()
      frames = f
      local x = ({ 300, 700, 10 })[f % 3 + 1]
      MouseHolder:SetXY(x, 300)
      if f % 5 == 0 then
        local old = a:GetCaption()
        old:Destroy()
        pcall(old.SetText, old, "gone")
        a:SetTitle("again")
        a:Stop()
        a:Go()
      end
    end)
  end
  Attack.After(18, Attack.End)
end)
