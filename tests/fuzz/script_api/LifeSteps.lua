-- What a script author does at the edges of the engine's lifetimes, for the
-- script API fuzzer (LifeSteps.cpp calls these with decoded values): screens
-- opened, made current, focused and closed, parts of a level moved away,
-- numbers at the ends of their range given to what every frame computes,
-- long parent chains, precompiled chunks, finalizers called by hand.
-- Nothing here loops without a bound; every error is a script error.
local life = {}

local OVERLAY_FILE, OVERLAY_CLASS = 'data/Scripts/Screens/Overlay.lua', 'COverlay'
local TEXTURE = 'data/texture/fuzz/a.png'

-- A method of a value, or a global function ("Name" or "Table.Name").
function life.call(object, name, ...)
  return object[name](object, ...)
end

function life.call_function(name, ...)
  local table, member = name:match('^([^.]+)%.(.+)$')
  local f = table and _G[table][member] or _G[name]
  return f(...)
end

-- A callback of a screen's script class; the class of the screens made
-- here is made before the first of them.
function life.set_callback(className, name, callback)
  local class = rawget(_G, className)
  if class == nil and className == OVERLAY_CLASS then
    class = FuzzClass()
    rawset(_G, className, class)
  end
  class[name] = callback
end

-- Screens made here, the newest last; the oldest are let go.
local overlays = {}

local function level()
  local field = rawget(_G, 'play_field')
  return field and field:GetLevelScreen()
end

local PARTS = { 'GetPanel', 'GetInventory', 'GetMetaInventory' }

-- A screen by a decoded choice; `kept` is a value a callback kept.
local function pick_screen(which, kept)
  which = which % 8
  if which == 0 then return GM:GetCurrentScreen() end
  if which == 1 then return level() end
  if which <= 4 then
    local l = level()
    return l and l[PARTS[which - 1]](l)
  end
  if which == 5 then return overlays[#overlays] end
  if which == 6 then return overlays[1] end
  -- A screen's script object holds its screen.
  if type(kept) == 'table' and rawget(kept, 'screen') then return rawget(kept, 'screen') end
  return kept
end

local function make_overlay()
  local screen = CreateScriptedScreen(OVERLAY_FILE, OVERLAY_CLASS)
  table.insert(overlays, screen)
  if #overlays > 8 then table.remove(overlays, 1) end
  return screen
end

-- Garbage whose finalizer adds an object to the play field and leaves
-- the next such garbage, `count` times: with a collection at every
-- allocation, each allocation of a walk runs the next one.
local function objects_added_when_collected(count)
  if count <= 0 then return end
  setmetatable({}, { __gc = function()
    local field = rawget(_G, 'play_field')
    if field then field:CreateObject('collected' .. count, CreateAnimationByTextureName(TEXTURE), 10 * count, 10, 1, 0, 1, 1) end
    objects_added_when_collected(count - 1)
  end })
end

-- action, which: decoded choices; kept: a kept value; other: a live object;
-- flags: a decoded byte.
function life.screen_action(action, which, kept, other, flags)
  local screen = pick_screen(which, kept)
  action = action % 12
  if action == 0 then
    -- A new screen, shown and made current as the game shows its screens.
    local made = make_overlay()
    if flags % 2 == 1 then made:ScreenShow() end
    if math.floor(flags / 2) % 2 == 1 then GM:SetCurrentScreen(made) end
    if math.floor(flags / 4) % 2 == 1 and screen then made:AttachTo(screen) end
    return made
  elseif action == 1 then
    GM:SetCurrentScreen(screen)
  elseif action == 2 then
    SetFocusTo(flags % 2 == 1 and other or screen)
  elseif action == 3 then
    ReleaseFocus(flags % 2 == 1 and other or screen)
  elseif action == 4 then
    screen:ScreenDestroy()
  elseif action == 5 then
    screen:Destroy()
  elseif action == 6 then
    -- The game's own way out of the current screen.
    local l = level()
    if l and flags % 2 == 0 then
      l:DestroySelf()
      return l
    end
    screen = GM:GetCurrentScreen()
    screen:ScreenDestroy()
  elseif action == 7 then
    play_field:Hint()
  elseif action == 8 then
    -- A part of the level moved or taken off, maybe destroyed.
    local l = level()
    local part = l[PARTS[flags % 3 + 1]](l)
    local how = math.floor(flags / 4) % 3
    if how == 0 then part:AttachTo(screen) elseif how == 1 then screen:AttachElement(part) else part:Detach() end
    if math.floor(flags / 16) % 2 == 1 then part:Destroy() end
    return part, screen
  elseif action == 9 then
    load_level('CFuzzLevel', 'data/Scripts/Levels/Fuzz.lua')
  elseif action == 10 then
    -- The play field's objects walked while the collector runs finalizers
    -- that add objects.
    -- Some thirty objects: the walk allocates enough for a collection, and
    -- the objects added cross the vector's capacity of 32.
    for i = 1, 24 + flags % 16 do
      play_field:CreateObject('walked' .. i, CreateAnimationByTextureName(TEXTURE), 20 * i, 20, 1, 0, 1, 1)
    end
    objects_added_when_collected(1 + math.floor(flags / 16) % 8)
    -- The collector runs as it does in any script the engine calls, and
    -- a whole (generational) collection at every allocation.
    local running = collectgarbage('isrunning')
    collectgarbage('restart')
    local pause = collectgarbage('setpause', 0)
    collectgarbage('generational')
    -- A collection now leaves the next one due at the next allocation.
    collectgarbage('step')
    local ok, message = pcall(function() for object in play_field:GetObjects() do end end)
    collectgarbage('setpause', pause)
    collectgarbage('incremental')
    if not running then collectgarbage('stop') end
    if not ok then error(message, 0) end
  else
    screen:Finish()
  end
  return screen
end

-- Numbers at the edges, in what frames compute: a frame-synchronized
-- element's window and clock, a game object's texture rectangle, hot spot
-- and scale with sparkles placed at random on it.
function life.composition(which, kept, a, b, c, d, e, f, flags)
  local screen = pick_screen(which, kept)
  local sequence = CreateCompositionSequence()
  local element = CreateCompositionElement(TEXTURE)
  element:SetFrameSynchronizationActive(true)
  -- A looping animation is not synchronized: once forwards or backwards.
  if math.floor(flags / 32) % 2 == 0 then element:GetTexture():SetMode(math.floor(flags / 16) % 2) end
  local effector = element:GetEffector()
  effector:SetLifeTime(a, b)
  if flags % 2 == 1 then effector:PlayAt(c) end
  effector:SetKey(1 + flags % 7, d, e)
  sequence:AddElement(element)
  sequence:SetSpeed(f)
  if math.floor(flags / 2) % 2 == 1 then sequence:SetDuration(c) end
  sequence:SetCyclic(math.floor(flags / 4) % 2 == 1)
  sequence:AttachTo(screen or level())
  if math.floor(flags / 8) % 2 == 1 then sequence:PlayFrom(d) else sequence:Play() end
  return sequence, element
end

function life.game_object(a, b, c, d, e, f, flags)
  local animation = CreateAnimationByTextureName(TEXTURE)
  if flags % 2 == 1 then animation:SetTextureRect(a, b, c, d) end
  animation:SetHotSpot(e, f)
  local object = play_field:CreateObject('numbers', animation, 500, 400, 1, 0, 1, 1)
  if math.floor(flags / 2) % 2 == 1 then object:GetAnimation():SetTextureRect(a, b, c, d) end
  if math.floor(flags / 4) % 2 == 1 then object:GetAnimation():SetHotSpot(e, f) end
  object:AddParticleSystem('data/particles/sparks.psi', 'FuzzSpark', true)
  if math.floor(flags / 8) % 2 == 1 then object:SetScale(a) end
  if math.floor(flags / 16) % 2 == 1 then IsIntersect(object, object, flags % 256) end
  return object
end

-- A chain of `length` entities each attached to the one before, from
-- `root` (a new sprite when it is no entity); a cycle when asked.
-- Attaching walks up from the new parent (no cycles), so a long chain is
-- joined from short runs: a link is attached while its parent is still near
-- the top of its run, and a run joins the chain once it is whole (where a
-- chain too deep is refused, the step ends there: an entity's refusal is a
-- script error, an element's a Warning, after which its parent is still
-- none). The links of long
-- chains are hidden and stopped as they are made: what the engine asks of a
-- visible entity every frame (its place, whether it is hidden or paused)
-- walks up its chain, and a frame would then take minutes.
local CHAIN_LENGTHS = { 3, 300, 3000, 40000 }
local RUN = 200
function life.chain(root, lengthChoice, kind, flags)
  local length = CHAIN_LENGTHS[lengthChoice % #CHAIN_LENGTHS + 1]
  kind = kind % 3
  if type(root) ~= 'userdata' then root = kind == 1 and CreateCompositionElement(TEXTURE) or CreateSpriteEntity() end
  -- Screens are heavier: their chains stay shorter.
  if kind == 2 then length = math.min(length, 3000) end
  local quiet = length > 300 or math.floor(flags / 4) % 2 == 1
  local function attach(link, parent)
    if kind == 1 then link:SetParentElement(parent) else link:AttachTo(parent) end
  end
  local function extend(link, parent)
    attach(link, parent)
    if kind == 1 and parent and not link:GetParentElement() then error('the element chain is refused as too deep') end
  end
  local links = {}
  for i = 1, length do
    local link
    if kind == 1 then
      link = CreateCompositionElement(TEXTURE)
    else
      link = kind == 0 and CreateSpriteEntity() or CreateScreen()
    end
    if quiet then link:Hide() link:Stop() end
    links[i] = link
    if i % RUN ~= 1 then extend(link, links[i - 1]) end
    if i % RUN == 0 or i == length then
      local head = i - (i - 1) % RUN
      extend(links[head], links[head - 1] or root)
    end
  end
  local tip = links[length]
  if flags % 2 == 1 then attach(root, tip) end
  -- Values computed up the chain.
  tip:GetScrX()
  tip:GetScrOpacity()
  if math.floor(flags / 2) % 2 == 1 then root:Destroy() end
  return tip, root
end

-- A function of each kind of code a chunk holds, to dump.
local SOURCES = {
  'return 1 + 2',
  'local t = {} for i = 1, 10 do t[i] = i * i end return t[3], #t',
  'local a, b = ... local function f(x) return x .. a end return f(tostring(b)), select("#", ...)',
  'local s = "x" return s:rep(3), string.format("%d", 7), math.floor(2.5)',
  'return GetRandomFloat and GetRandomFloat(0, 1), CreateSpriteEntity and CreateSpriteEntity()',
}

-- A dumped function with bytes changed, given to one of the loaders.
-- edits: {position, byte, position, byte, ...}; path: a file to write.
function life.chunk(source, loader, edits, path)
  local bytes = string.dump(assert(load(SOURCES[source % #SOURCES + 1])))
  for i = 1, #edits - 1, 2 do
    local at = edits[i] % #bytes + 1
    bytes = bytes:sub(1, at - 1) .. string.char(edits[i + 1]) .. bytes:sub(at + 1)
  end
  loader = loader % 6
  local chunk
  if loader == 0 then
    chunk = load(bytes)
  elseif loader == 1 then
    chunk = load(bytes, 'chunk', 'b')
  elseif loader == 2 then
    chunk = loadstring(bytes)
  elseif loader == 3 then
    -- In pieces, through a reader function.
    local at = 0
    chunk = load(function()
      at = at + 7
      return bytes:sub(at - 6, at)
    end)
  else
    local file = assert(io.open(path, 'wb'))
    file:write(bytes)
    file:close()
    if loader == 4 then chunk = loadfile(path) else return dofile(path) end
  end
  if chunk then return chunk(1, 2) end
end

-- A finalizer called by hand, `times` times, as a script with the debug
-- library can.
function life.finalize(value, times)
  local meta = debug.getmetatable(value)
  local gc = meta and rawget(meta, '__gc')
  if not gc then return end
  for i = 1, times do gc(value) end
  return value
end

-- An end action that calls `callback` with the object that ended and the
-- table the action was set on. With no object, a short sequence is made on
-- the level, to end in a few frames.
function life.end_action(object, callback, form, name)
  if object == nil then
    object = CreateCompositionSequence()
    object:SetDuration(0.05 * (form % 4))
    object:SetDestroysOnEnd(form % 8 >= 4)
    object:AttachTo(level())
    object:Play()
  end
  if form % 2 == 0 then
    object:SetEndAction('act', { act = function(self) return callback(self, object) end })
  else
    rawset(_G, name, function() return callback(object) end)
    object:SetEndAction(name)
  end
  return object
end

return life
