-- The mouse holder is shown (it is made invisible), hidden, paused, given
-- children and a parent screen that is then destroyed with it, and used
-- through the global afterwards, while a button under the mouse watches.

CHolderHome = Class(ScreenBase)

local frames = 0
local button

function HolderEnter()
  pcall(MouseHolder.SetXY, MouseHolder, 5, 5)
end

function CHolderHome:Update(dt)
  frames = frames + 1
  pcall(MouseHolder.SetXY, MouseHolder, 400, 300)
  if frames == 2 then
    MouseHolder:SetVisible(true)
    MouseHolder:Show()
    MouseHolder:SetOpacity(1)
    MouseHolder:SetLayer(99)
  elseif frames == 3 then
    local child = CreateTextEntityWOLocalization(MAIN_FONT, "under the mouse")
    child:AttachTo(MouseHolder)
    MouseHolder:Stop()
    MouseHolder:SetActive(false)
  elseif frames == 4 then
    MouseHolder:Go()
    MouseHolder:SetActive(true)
    MouseHolder:AttachTo(self.screen)
    self.screen:SetXY(100, 100)
  elseif frames == 5 then
    self.screen:Destroy()
  end
end

function CHolderHome:OnDefaultBeforeDestroy()
  pcall(MouseHolder.SetXY, MouseHolder, 1, 1)
  pcall(SetFocusTo, MouseHolder)
end

Attack.Start(function()
  button = CreateButton("ButtonUp", "ButtonOver", "ButtonDown", "watch", nil)
  button:SetXY(400, 300)
  button:SetRect(300, 200, 200, 200)
  button:UseRectTestpointOnly(true)
  button:SetEventHandlerOnEnter("HolderEnter")
  local s = Attack.Screen("CHolderHome")
  s:ScreenShow()
  for f = 7, 10 do
    Attack.After(f, function()
      for _, call in ipairs({ "SetXY", "Destroy", "Hide", "Show", "Go", "GetScrX", "DestroyChildren" }) do
        pcall(MouseHolder[call], MouseHolder, 400, 300)
      end
      button:Go()
    end)
  end
  Attack.After(12, Attack.End)
end)
