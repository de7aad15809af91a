-- Three focused screens are destroyed in one frame. As the sweep deletes
-- them, the one below each gains the focus and its GainFocus, and each
-- screen's BeforeDestroy, push the focus to the others that are dead but not
-- yet deleted, make one of them current, and make and destroy new screens.

CDoomed = Class(ScreenBase)

local doomed = {}
local gains, befores = 0, 0

function CDoomed:OnDefaultGainFocus()
  gains = gains + 1
  if gains > 200 then
    return
  end
  for _, s in ipairs(doomed) do
    pcall(SetFocusTo, s)
  end
  pcall(GM.SetCurrentScreen, GM, doomed[1])
end

function CDoomed:OnDefaultLostFocus()
  if gains < 200 then
    pcall(ReleaseFocus, self.screen)
  end
end

function CDoomed:OnDefaultBeforeDestroy()
  befores = befores + 1
  for _, s in ipairs(doomed) do
    pcall(SetFocusTo, s)
    pcall(ReleaseFocus, s)
    pcall(GM.SetCurrentScreen, GM, s)
  end
  if befores < 10 then
    local extra = Attack.Screen("CDoomed")
    SetFocusTo(extra)
    GM:SetCurrentScreen(extra)
    extra:Destroy()
    table.insert(doomed, extra)
  end
end

Attack.Start(function()
  for i = 1, 3 do
    local s = Attack.Screen("CDoomed")
    s:ScreenShow()
    table.insert(doomed, s)
  end
  Attack.After(1, function()
    for _, s in ipairs(doomed) do
      GM:SetCurrentScreen(s)
      SetFocusTo(s)
    end
  end)
  Attack.After(2, function()
    for _, s in ipairs(doomed) do
      s:Destroy()
    end
  end)
  Attack.After(5, function()
    Log("gains " .. gains .. ", before-destroys " .. befores)
    Attack.End()
  end)
end)
