-- End actions that name methods of the sequence's own script object (the
-- sequence as its end action's object): Destroy, Play, Rewind, AddElement,
-- SetEndAction, and a name that is no method at all; then an object whose
-- method table is the sequence's metatable's.

local sequences = {}

local function Make(method, object)
  local sequence = CreateCompositionSequence()
  sequence:AddElement(CreateCompositionElement("data/texture/ui/slot.png"))
  sequence:SetDuration(0.02)
  sequence:SetDestroysOnEnd(false)
  sequence:SetEndAction(method, object or sequence)
  sequence:Play()
  table.insert(sequences, sequence)
  return sequence
end

CStage = Class(ScreenBase)

Attack.Start(function()
  local screen = Attack.Screen("CStage")
  screen:ScreenShow()
  GM:SetCurrentScreen(screen)
  for _, method in ipairs({ "Destroy", "Play", "Rewind", "AddElement", "SetEndAction", "PlayFrom",
                            "Resume", "GetElementByName", "RemoveElement", "Detach", "NoSuchMethod",
                            "__gc", "__index", "" }) do
    Make(method):AttachTo(screen)
  end
  -- Objects of every kind as the end action's object.
  local odd = { 42, "text", true, print, coroutine.create(function() end), screen,
                setmetatable({}, { __index = function() error("no method here") end }) }
  for _, object in ipairs(odd) do
    local ok = pcall(Make, "Play", object)
    if ok then
      sequences[#sequences]:AttachTo(screen)
    end
  end
  -- An end action object that is another sequence, which ends into the first.
  local a = Make("Play")
  local b = Make("Play", a)
  a:SetEndAction("Play", b)
  a:AttachTo(screen)
  b:AttachTo(screen)
  Attack.After(15, function()
    for _, s in ipairs(sequences) do
      pcall(s.Destroy, s)
    end
  end)
  Attack.After(17, Attack.End)
end)
