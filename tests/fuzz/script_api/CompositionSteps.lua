-- What a script author does with compositions, for the script API fuzzer
-- (CompositionSteps.cpp calls these with decoded values): sequences and
-- elements built, nested and taken apart, linked by both of their relations
-- (parent elements, entity parents), rewound, sought and played; and scenes
-- where the engine walks a list while it calls the scripts: a screen's
-- children as it shows or hides (its button's Enter and Leave handlers), the
-- focus stack, a play field's objects as one of them is destroyed.
-- Nothing here loops without a bound; every error is a script error.
local comp = {}

local TEXTURE = 'data/texture/fuzz/a.png'
local OVERLAY_FILE, OVERLAY_CLASS = 'data/Scripts/Screens/Overlay.lua', 'COverlay'

-- What these steps made, newest last; the oldest are let go.
local sequences, elements, screens = {}, {}, {}
-- The sequence each value was last given to here (the engine may have
-- refused it, or let it go since).
local holders = setmetatable({}, { __mode = 'k' })
-- What the last play-field scene made, for what follows its frames.
local scene = {}

local function remember(list, value)
  list[#list + 1] = value
  if #list > 8 then table.remove(list, 1) end
  return value
end

-- The pick-th newest of a list (0: the newest); nil when it is empty.
local function newest(list, pick)
  if #list == 0 then return nil end
  return list[#list - pick % #list]
end

local function new_element(name)
  local element = remember(elements, CreateCompositionElement(TEXTURE))
  element:SetName(name)
  return element
end

local function new_sequence(name)
  local sequence = remember(sequences, CreateCompositionSequence())
  sequence:SetName(name)
  return sequence
end

local function level()
  local field = rawget(_G, 'play_field')
  return field and field:GetLevelScreen()
end

-- A sequence made here; a new one, playing on the level, when there is none.
local function sequence(pick)
  local found = newest(sequences, pick)
  if found then return found end
  local made = new_sequence('fresh')
  made:AttachTo(level())
  made:Play()
  return made
end

-- An element or a sequence made here: an element for an even pick.
local function any(pick)
  local first, second = elements, sequences
  if pick % 2 == 1 then first, second = sequences, elements end
  return newest(first, math.floor(pick / 2)) or newest(second, 0) or sequence(0)
end

local function new_screen(scripted)
  return remember(screens, scripted and CreateScriptedScreen(OVERLAY_FILE, OVERLAY_CLASS) or CreateScreen())
end

-- A bound value a callback kept: a screen's script object stands for its
-- screen.
local function bound(kept)
  if type(kept) == 'table' then return rawget(kept, 'screen') end
  return kept
end

-- Somewhere to attach to: the level, the play field, a screen made here,
-- the current screen, an element or sequence, a kept value.
local function place(where, pick, kept)
  where = where % 6
  if where == 0 then return level() end
  if where == 1 then return rawget(_G, 'play_field') end
  if where == 2 then return newest(screens, pick) or new_screen(pick % 2 == 1) end
  if where == 3 then return GM:GetCurrentScreen() end
  if where == 4 then return any(pick) end
  return bound(kept)
end

local function add(holder, element)
  holder:AddElement(element)
  holders[element] = holder
end

-- From the sequence given, or else from the one it was given to here.
local function remove(holder, element)
  holder = holder or holders[element]
  if holder then holder:RemoveElement(element) end
end

-- Times: ordinary ones, and the edges a clock meets.
local TIMES = { 0.05, 0, 0.5, 1, 0.016, 2, 0.2, -1, 1e6, 0 / 0, math.huge, 10 }
local function time(pick)
  return TIMES[pick % #TIMES + 1]
end

-- A sequence of up to three elements, maybe with a sequence nested in it
-- holding one more; parent elements set directly or by name; its clock set;
-- attached to a place and played.
-- shape: bits 0-1 elements, 2 nested, 3 parent set, 4 parent by name,
-- 5-7 place. flags: 0 cyclic, 1 destroys itself at its end, 2-3 how it
-- plays (not, Play, PlayFrom, PlayWithDelay), 4 a duration.
function comp.build(shape, flags, duration, speed, start, kept)
  local top = new_sequence('top')
  local made = {}
  for i = 1, shape % 4 do
    made[i] = new_element('e' .. i)
    add(top, made[i])
  end
  if math.floor(shape / 4) % 2 == 1 then
    local inner = new_sequence('inner')
    add(top, inner)
    made[#made + 1] = new_element('e' .. (#made + 1))
    add(inner, made[#made])
  end
  if #made >= 2 then
    if math.floor(shape / 8) % 2 == 1 then made[2]:SetParentElement(made[1]) end
    if math.floor(shape / 16) % 2 == 1 then top:RegisterParentInfo(made[1]:GetName(), made[2]:GetName()) end
  end
  if math.floor(flags / 16) % 2 == 1 then top:SetDuration(time(duration)) end
  top:SetSpeed(time(speed))
  top:SetCyclic(flags % 2 == 1)
  top:SetDestroysOnEnd(math.floor(flags / 2) % 2 == 1)
  local at = place(math.floor(shape / 32), flags, kept)
  if at then top:AttachTo(at) end
  local play = math.floor(flags / 4) % 4
  if play == 1 then
    top:Play()
  elseif play == 2 then
    top:PlayFrom(time(start))
  elseif play == 3 then
    top:PlayWithDelay(time(start))
  end
  return top, made[1], made[2]
end

-- What callbacks do to compositions: elements given to sequences and taken
-- back (deleted when nothing else holds them), the focus given and taken,
-- destroyed; on the values made here, or on the newest value a callback
-- kept (what it was called with).
function comp.act(what, a, b, kept)
  what = what % 12
  if what == 0 then
    add(sequence(b), any(a))
  elseif what == 1 then
    remove(sequence(b), any(a))
  elseif what == 2 then
    -- Taken in and let go at once.
    local holder, element = sequence(b), any(a)
    add(holder, element)
    remove(holder, element)
  elseif what == 3 then
    remove(nil, any(a))
  elseif what == 4 then
    add(sequence(b), sequence(a))
  elseif what == 5 then
    -- A sequence emptied of what it was given here.
    local holder = sequence(b)
    for element, given in pairs(holders) do
      if given == holder then remove(holder, element) end
    end
  elseif what == 6 then
    SetFocusTo(any(a))
  elseif what == 7 then
    ReleaseFocus(any(a))
  elseif what == 8 then
    any(a):Destroy()
  else
    local value = bound(kept)
    if what == 9 then
      value:Destroy()
    elseif what == 10 then
      if a % 2 == 0 then add(sequence(b), value) else remove(nil, value) end
    elseif a % 2 == 0 then
      SetFocusTo(value)
    else
      ReleaseFocus(value)
    end
  end
end

-- Links of both relations between compositions and with the rest.
function comp.link(how, a, b, flags, kept)
  how = how % 8
  local element = any(a)
  if how == 0 then
    element:SetParentElement(any(b))
  elseif how == 1 then
    element:SetParentElement(nil)
  elseif how == 2 then
    -- Resolved at the sequence's next update, draw or start.
    sequence(b):RegisterParentInfo(element:GetName(), any(a + 2):GetName())
  elseif how == 3 then
    element:AttachTo(any(b))
  elseif how == 4 then
    -- Across the two relations: a sequence attached below an element whose
    -- parent element is that sequence.
    local holder = sequence(b)
    element = newest(elements, a) or new_element('across')
    element:SetParentElement(holder)
    holder:AttachTo(element)
    if flags % 4 == 1 then holder:Destroy() elseif flags % 4 == 2 then element:Destroy() end
  elseif how == 5 then
    element:AttachTo(place(flags, b, kept))
  elseif how == 6 then
    element:Detach()
  else
    local screen = place(2, b)
    screen:AttachElement(element)
  end
end

-- A chain whose links take turns between the two relations: a sequence
-- attached below an element, the next element's parent element that
-- sequence, and so on, so that each relation alone is one level deep. It
-- ends at the first link the engine refuses. Closed into a cycle across the
-- relations when asked; then a sequence of it or its root destroyed, which
-- walks up the chain. Long chains are hidden as they are made.
local CHAIN_LENGTHS = { 1, 150, 1500, 20000 }
function comp.chain(lengthChoice, flags, rootChoice, kept)
  local length = CHAIN_LENGTHS[lengthChoice % #CHAIN_LENGTHS + 1]
  local root = rootChoice % 3 == 1 and any(rootChoice) or rootChoice % 3 == 2 and bound(kept)
  if type(root) ~= 'userdata' then root = new_element('root') end
  local element, link = root, nil
  for i = 1, length do
    link = CreateCompositionSequence()
    if length > 1 then link:Hide() end
    link:AttachTo(element)
    if not link:GetParent() then error('the chain is refused at link ' .. i) end
    element = CreateCompositionElement(TEXTURE)
    element:SetParentElement(link)
    if not element:GetParentElement() then error('the chain is refused at link ' .. i) end
  end
  remember(sequences, link)
  remember(elements, element)
  if flags % 2 == 1 then root:SetParentElement(link) end
  local ending = math.floor(flags / 2) % 4
  if ending == 1 then link:Destroy() elseif ending == 2 then root:Destroy() elseif ending == 3 then element:Destroy() end
  return link, root
end

-- The clock of a sequence made here.
function comp.time(what, pick, a, b)
  local s = sequence(pick)
  what = what % 13
  if what == 0 then
    s:Rewind(true)
  elseif what == 1 then
    s:Rewind(false)
  elseif what == 2 then
    s:Rewind(time(a))
  elseif what == 3 then
    s:PlayFrom(time(a))
  elseif what == 4 then
    s:PlayFrom(time(a), time(b))
  elseif what == 5 then
    s:Play()
  elseif what == 6 then
    s:Pause()
  elseif what == 7 then
    s:Resume()
  elseif what == 8 then
    s:SetDuration(time(a))
  elseif what == 9 then
    s:SetSpeed(time(a))
  elseif what == 10 then
    s:SetCyclic(a % 2 == 1)
  elseif what == 11 then
    s:SetDestroysOnEnd(a % 2 == 1)
  else
    s:PlayWithDelay(time(a))
  end
  return s
end

-- An end action of a sequence made here that calls `callback` with the
-- sequence: a method of a table, or a global function of that name.
function comp.end_action(pick, callback, form, name)
  local s = sequence(pick)
  if form % 2 == 0 then
    s:SetEndAction('act', { act = function() return callback(s) end })
  else
    rawset(_G, name, function() return callback(s) end)
    s:SetEndAction(name)
  end
  return s
end

-- A screen made here whose first child is a button under the mouse (its
-- Enter and Leave handlers are the globals fuzz_enter and fuzz_leave, its
-- listener the screen), then elements a sequence holds and other
-- compositions; or one made before. Then shown, hidden, both or destroyed:
-- the screen walks its children while the button's handlers run.
-- flags: 0 a scripted screen, 1-2 elements beside, 3 a composition made
-- before beside them too, 4-5 shown, hidden, both, destroyed.
function comp.screen_walk(what, flags, pick)
  local screen
  if what % 2 == 0 or #screens == 0 then
    screen = new_screen(flags % 2 == 1)
    local mouse = GetMousePos()
    local button = CreateButton('FuzzSpark', 'FuzzSpark', 'FuzzSpark', 'walked', screen)
    button:UseRectTestpointOnly(true)
    button:SetRect(mouse.x - 8, mouse.y - 8, 16, 16)
    button:SetEventHandlerOnEnter('fuzz_enter')
    button:SetEventHandlerOnLeave('fuzz_leave')
    screen:AttachElement(button)
    local holder = new_sequence('beside')
    for i = 1, 1 + math.floor(flags / 2) % 4 do
      local element = new_element('beside' .. i)
      add(holder, element)
      element:AttachTo(screen)
    end
    holder:AttachTo(screen)
    if math.floor(flags / 8) % 2 == 1 then any(pick):AttachTo(screen) end
  else
    screen = newest(screens, pick)
  end
  local how = math.floor(flags / 16) % 4
  if how == 0 then
    screen:ScreenShow()
  elseif how == 1 then
    screen:ScreenHide()
  elseif how == 2 then
    screen:ScreenShow()
    screen:ScreenHide()
  else
    screen:ScreenDestroy()
  end
  return screen
end

-- Before frames: a game object under the mouse that a sequence holds by
-- its entity relation (attached below it), the sequence held by another and
-- attached to the play field; or the focus given to a scripted screen, then
-- to a composition (the screen's LostFocus runs), maybe taken back.
function comp.field_walk(what, flags, pick)
  scene = {}
  if what % 2 == 0 then
    local field = rawget(_G, 'play_field')
    local mouse = GetMousePos()
    scene.holder = sequence(pick)
    scene.sequence = new_sequence('field')
    add(scene.holder, scene.sequence)
    scene.sequence:AttachTo(field)
    scene.object = field:CreateObject('walked' .. #sequences, CreateAnimationByTextureName(TEXTURE), mouse.x, mouse.y,
      1, 0, 1, 1)
    if flags % 2 == 1 then scene.object:AttachTo(scene.sequence) end
    return scene.sequence, scene.object
  end
  scene.screen = newest(screens, pick + 1)
  if not scene.screen or flags % 2 == 1 then scene.screen = new_screen(true) end
  SetFocusTo(scene.screen)
  scene.sequence = any(pick)
  SetFocusTo(scene.sequence)
  if math.floor(flags / 2) % 2 == 1 then ReleaseFocus(scene.sequence) end
  return scene.screen, scene.sequence
end

-- After those frames: what the scene made destroyed (the sweep of the next
-- frame deletes it), or the focus taken from the screen.
function comp.walk_end(how)
  how = how % 4
  if how == 1 and scene.sequence then
    scene.sequence:Destroy()
  elseif how == 2 and scene.object then
    scene.object:Destroy()
  elseif how == 2 and scene.screen then
    ReleaseFocus(scene.screen)
  elseif how == 3 and scene.holder then
    scene.holder:Destroy()
  end
end

return comp
