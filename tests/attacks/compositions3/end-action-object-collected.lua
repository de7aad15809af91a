-- The end action is a method of a table whose only reference is the
-- sequence; the table's finalizer and the method replace the end action,
-- destroy the sequence and collect garbage while it runs.
local T = "data/texture/ui/dialog.png"
local seqs = {}
local screen
Attack.Start(function()
  screen = Attack.Screen("ScreenBase")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  for i = 1, 20 do
    local s = CreateCompositionSequence()
    s:AddElement(CreateCompositionElement(T))
    s:SetDuration(0.01 * i)
    s:SetDestroysOnEnd(i % 2 == 0)
    local o = setmetatable({}, { __gc = function()
      pcall(s.SetEndAction, s, "Nothing", {})
      pcall(s.Destroy, s)
    end })
    function o:Done()
      s:SetEndAction("Done", setmetatable({ Done = function() s:Rewind(true) end }, {}))
      pcall(s.Destroy, s)
      collectgarbage("collect")
      pcall(s.Play, s)
    end
    s:SetEndAction("Done", o)
    s:AttachTo(screen)
    s:Play()
    seqs[i] = s
  end
end)
Attack.After(3, function() seqs = {}; collectgarbage("collect") end)
Attack.After(12, function() collectgarbage("collect") end)
Attack.After(14, Attack.End)
