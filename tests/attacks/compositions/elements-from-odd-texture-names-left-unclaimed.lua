-- Elements made from texture names that name nothing, folders, huge texts
-- and bytes that are no path, thousands of elements and sequences dropped
-- without an owner and collected, their references used afterwards, and
-- the rest left for the game's end.

CStage = Class(ScreenBase)

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  local names = { "", "data", "data/texture", "data/texture/ui/", "nothing.png", "data/texture/ui/dialog.png\0x",
                  string.rep("a/", 5000) .. "x.png", "/dev/zero", "/proc/self/mem", "..", "data/Scripts/GameInit.lua",
                  "\255\254", "CON", "data\\texture\\ui\\slot.png" }
  local odd = {}
  local sequence = CreateCompositionSequence()
  for _, name in ipairs(names) do
    local ok, e = pcall(CreateCompositionElement, name)
    if ok and e then
      pcall(function()
        local t = e:GetTexture()
        e:SetHotSpot(1, 1)
        e:SetFrameSynchronizationActive(true)
        e:GetEffector():SetLifeTime(0, 1)
        if t then
          t:SetFrame(3)
        end
      end)
      sequence:AddElement(e)
      table.insert(odd, e)
    end
  end
  sequence:AttachTo(screen)
  sequence:Play()
  local kept = {}
  for i = 1, 3000 do
    local e = CreateCompositionElement("data/texture/ui/slot.png")
    local s = CreateCompositionSequence()
    if i % 3 == 0 then
      s:AddElement(e)
    end
    if i % 100 == 0 then
      table.insert(kept, { e, s, e:GetEffector(), e:GetTexture() })
    end
  end
  collectgarbage()
  collectgarbage()
  Attack.After(2, function()
    for _, k in ipairs(kept) do
      pcall(k[2].AddElement, k[2], k[1])
      pcall(k[3].SetKey, k[3], 1, 0, 1)
      pcall(k[4].SetFrame, k[4], 0)
    end
    collectgarbage()
  end)
  Attack.After(4, Attack.End)
end)
