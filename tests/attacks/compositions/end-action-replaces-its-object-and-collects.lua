-- End actions that, while they run, set other end actions on their own
-- sequence (new objects, new names, the global form after the method
-- form), drop every reference to the object they run on and collect it,
-- and make the sequence end again at once.

CStage = Class(ScreenBase)

local sequence
local runs = 0

local function NewObject()
  local object = {}
  function object:Finish()
    runs = runs + 1
    if runs > 50 then
      return
    end
    sequence:SetEndAction("Finish", NewObject())
    collectgarbage()
    sequence:SetEndAction("GlobalFinish")
    collectgarbage()
    sequence:SetEndAction("Finish", self)
    sequence:SetEndAction("Finish", NewObject())
    collectgarbage()
    sequence:PlayFrom(2)
    sequence:Go()
  end
  return setmetatable(object, { __gc = function() runs = runs + 0 end })
end

function GlobalFinish()
  runs = runs + 1
  sequence:SetEndAction("Finish", NewObject())
end

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  sequence = CreateCompositionSequence()
  sequence:SetDuration(0.02)
  sequence:SetDestroysOnEnd(false)
  sequence:SetEndAction("Finish", NewObject())
  sequence:AttachTo(screen)
  sequence:Play()
  -- An end action object made inside a coroutine that is then dropped.
  local co = coroutine.create(function()
    local other = CreateCompositionSequence()
    other:SetDuration(0.02)
    other:SetEndAction("Finish", NewObject())
    other:AttachTo(screen)
    other:Play()
    coroutine.yield()
  end)
  coroutine.resume(co)
  co = nil
  collectgarbage()
  Attack.After(6, function()
    Log("end actions ran " .. runs .. " times")
    Attack.End()
  end)
end)
