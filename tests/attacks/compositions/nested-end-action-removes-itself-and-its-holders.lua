-- Three nested sequences run by the entity manager; the innermost one's end
-- action takes itself out of the middle one and the middle one out of the
-- outer one while the outer one walks its elements, puts them into a new
-- sequence, and goes on using every reference it kept.

CStage = Class(ScreenBase)

local outer, middle, inner, spare
local ran = 0

function InnerEnded()
  ran = ran + 1
  middle:RemoveElement(inner)
  outer:RemoveElement(middle)
  outer:RemoveElement(middle)
  for _, s in ipairs({ inner, middle, outer }) do
    pcall(s.Play, s)
    pcall(s.SetXY, s, 10, 10)
  end
  spare = CreateCompositionSequence()
  pcall(spare.AddElement, spare, middle)
  pcall(spare.AddElement, spare, inner)
  pcall(outer.AddElement, outer, spare)
  pcall(spare.Play, spare)
end

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  outer = CreateCompositionSequence()
  middle = CreateCompositionSequence()
  inner = CreateCompositionSequence()
  for _, s in ipairs({ outer, middle, inner }) do
    local e = CreateCompositionElement("data/texture/ui/slot.png")
    e:GetEffector():SetKey(4, 0, 0)
    e:GetEffector():SetKey(4, 0.2, 1)
    s:AddElement(e)
  end
  -- Elements after the middle one, which the outer walk reaches after the
  -- end action ran.
  outer:AddElement(middle)
  for i = 1, 5 do
    outer:AddElement(CreateCompositionElement("data/texture/ui/slot_glow.png"))
  end
  middle:AddElement(inner)
  inner:SetDuration(0.05)
  inner:SetEndAction("InnerEnded")
  middle:SetDuration(10)
  outer:SetDuration(10)
  inner:Play()
  middle:Play()
  outer:AttachTo(screen)
  outer:Play()
  Attack.After(20, function()
    Log("inner end action ran " .. ran .. " times")
    Attack.End()
  end)
end)
