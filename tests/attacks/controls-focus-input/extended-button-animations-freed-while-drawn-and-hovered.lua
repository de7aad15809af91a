-- Extended buttons draw animations owned by others: ones the script made
-- and then drops for the collector, and a slider's number strip, which the
-- slider replaces and then deletes with itself; the buttons' animations are
-- also set to nil and to each other while the buttons are hovered and drawn.

local buttons = {}
local sliders = {}

Attack.Start(function()
  local home = CreateScreen()
  home:ScreenShow()
  for i = 1, 6 do
    local up = CreateAnimation("data/texture/ui/button_up.png", 0, 0, 64, 32, 2, 10)
    local over
    if i % 2 == 0 then
      local slider = CreateSlider()
      slider:SetNumbersTexture("data/texture/ui/button_over.png", 16, 16)
      table.insert(sliders, slider)
      over = slider:GetNumbersAnimation()
    else
      over = CreateAnimation("data/texture/ui/button_over.png", 0, 0, 0, 0, 0, 0)
    end
    local down = CreateAnimation("data/texture/ui/no-such.png", 0, 0, 64, 32, 1, 1)
    local b = CreateButtonEx(up, over, down, "ex" .. i, home)
    b:SetXY(100 + i * 120, 384)
    b:SetRect(40 + i * 120, 334, 120, 100)
    b:UseRectTestpointOnly(i % 3 == 0)
    table.insert(buttons, b)
  end
  for f = 1, 10 do
    Attack.After(f, function()
      MouseHolder:SetXY(100 + (f % 7) * 120, 384)
      for _, b in ipairs(buttons) do
        pcall(function()
          if f == 2 then
            b:SetAnimationUp(nil)
          elseif f == 3 then
            b:SetAnimationDown(b:GetAnimationOver())
          elseif f == 6 then
            b:SetAnimationOver(CreateAnimation("data/texture/ui/small_up.png", 0, 0, 8, 8, 1000000, 1e30))
          end
          local a = b:GetAnimationDown()
          if a then
            a:SetFrame(2147483647)
          end
        end)
      end
      for _, s in ipairs(sliders) do
        if f == 4 then
          s:SetNumbersTexture("data/texture/ui/small_up.png", 4, 4)
        elseif f == 5 then
          s:Destroy()
        end
      end
      collectgarbage()
    end)
  end
  Attack.After(12, Attack.End)
end)
