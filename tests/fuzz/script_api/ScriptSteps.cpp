/*
 * Turns fuzz input bytes into steps against the game's Lua API. Each step makes an object from
 * kFactories, calls a method or global function, reads or writes a property, runs frames, sets a
 * callback, or takes an edge step (coroutines, subclasses, finalized tables, a hand-called __init,
 * collection); some bytes go to LifeSteps and CompositionSteps. Objects that calls return are kept
 * in registry rings with their learnt classes, and later steps pick them newest first. Callback,
 * finalizer, coroutine and subclass bodies are byte strings run as nested steps on the calling
 * thread, all sharing one step budget. The collector stays stopped while steps decode and is
 * restarted around protected calls and frames.
 */
#include "tests/fuzz/script_api/ScriptSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <lua.hpp>
#include <luabind/detail/object_rep.hpp>

#include "Kestrum/Core/ScriptCollector.h"
#include "Kestrum/Core/ScriptLimits.h"
#include "Kestrum/Core/ScriptManager.h"
#include "hge/LifeTracked.h"
#include "tests/fuzz/script_api/CompositionSteps.h"
#include "tests/fuzz/script_api/LifeSteps.h"
#include "tests/fuzz/script_api/ScriptFuzzData.h"
#include "tests/fuzz/script_api/ScriptFuzzGame.h"

namespace script_fuzz {

// clang-format off
const std::vector<Factory> kFactories = {
  {"CreateSpriteEntity",             "CreateSpriteEntity()", true},
  {"CreateAutoRegisterEntity",       "CreateAutoRegisterEntity()", true},
  {"CreateEmptyAnimation",           "CreateEmptyAnimation(16, 8)", false},
  {"CreateAnimationByTextureName",   "CreateAnimationByTextureName('data/texture/fuzz/a.png')", false},
  {"CloneAnimation",                 "CloneAnimation(CreateEmptyAnimation(4, 4))", false},
  {"GetAnimation",                   "GetAnimation('FuzzWalk')", false},
  {"CreateAnimation",                "CreateAnimation('data/texture/scenes/hall/chair.png', 0, 0, 8, 8, 2, 10)", false},
  {"CreateCompositionElement",       "CreateCompositionElement('data/texture/fuzz/ring.png')", true},
  {"CreateCompositionSequence",      "CreateCompositionSequence()", true},
  {"CreateCreditsText",              "CreateCreditsText()", true},
  {"CreateAnimationEffector",        "CreateAnimationEffector()", true},
  {"CreateFramesEffector",           "CreateFramesEffector()", true},
  {"CreateAnimationEntity",          "CreateAnimationEntity()", true},
  {"CreateSlider",                   "CreateSlider()", true},
  {"CreateCheckBox",                 "CreateCheckBox()", true},
  {"CreateTextField",                "CreateTextField()", true},
  {"CreateTextEntity",               "CreateTextEntity('data/Font/main.fnt', 'TITLE_SE')", true},
  {"CreateTextEntityWOLocalization", "CreateTextEntityWOLocalization('data/Font/main.fnt', 'text')", true},
  {"CreateButton",                   "CreateButton('data/texture/fuzz/a.png', 'data/texture/fuzz/ring.png', "
                                     "'data/texture/fuzz/a.png', 'button', nil)", true},
  {"CreateButtonEx",                 "CreateButtonEx(CreateAnimationByTextureName('data/texture/fuzz/a.png'), "
                                     "CreateAnimationByTextureName('data/texture/fuzz/ring.png'), "
                                     "CreateAnimationByTextureName('data/texture/fuzz/a.png'), 'buttonex', nil)", true},
  {"CreateListBoxEntityEx",          "CreateListBoxEntityEx('list', nil)", true},
  {"CreateScreen",                   "CreateScreen()", true},
  {"CreateScriptedScreen",           "CreateScriptedScreen('data/Scripts/Screens/Inventory.lua', 'CInventory')", true},
  {"CreateParticleSystemEntity",     "CreateParticleSystemEntity('data/particles/sparks.psi', 'FuzzSpark')", true},
  {"CreateSoundEntity",              "CreateSoundEntity('click')", true},
  {"CreateMusicEntity",              "CreateMusicEntity('theme')", true},
  {"CreateAmbientSoundEntity",       "CreateAmbientSoundEntity('wind')", true},
  {"CreateMovieEntity",              "CreateMovieEntity()", true},
  {"CreateVideoEntity",              "CreateVideoEntity('data/video/clip.ogv', '', false)", true},
  {"CreateStreamVideoEntity",        "CreateStreamVideoEntity('data/video/clip.ogv', '', false)", true},
  {"CPlayField.CreateObject",        "play_field:CreateObject('object', "
                                     "CreateAnimationByTextureName('data/texture/fuzz/a.png'), 500, 400, 1, 0, 1, 1)", true},
  {"CLevelScreen.GetInventory",      "play_field:GetLevelScreen():GetInventory()", false},
  {"GetGameManager",                 "GetGameManager()", false},
  {"GetEngine",                      "GetEngine()", false},
};
// clang-format on

namespace {

// Size of the rings of kept and destroyed objects. NewestFirst, Keep and PushObjectWith all wrap
// at it, and mObjectClasses is indexed by slot - 1 up to it.
constexpr int kMaxObjects = 48;  // as ScriptSteps::kMaxObjects
// Steps for a whole input, nested ones included: every RunSteps, at any depth, draws on the same
// mStepsLeft.
constexpr int kStepBudget = 4000;
// The callbacks the game's end calls get at least this many steps.
constexpr int kEndBudget = 1000;
// More entities made while the game ends than this is a fault: no real end
// makes any, and an end that keeps making them would never finish.
constexpr int kMostMadeWhileEnding = 256;

// Inside a protected call: object[name](object, ...).
int InvokeMethod(lua_State* L) {
  // Entered with object, name, arguments. The name is replaced by the method found on the object,
  // then the two swap places, leaving method, object, arguments, so the object is the call's self.
  lua_pushvalue(L, 2);
  lua_gettable(L, 1);  // the method, in place of its name below
  lua_replace(L, 2);
  lua_pushvalue(L, 1);
  lua_pushvalue(L, 2);
  lua_replace(L, 1);
  lua_replace(L, 2);
  // All results are returned, so ProtectedCall can keep any objects among them.
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// Inside a protected call: the global "Name" or "Table.Name" called with the
// values after its name. (No C++ object with a destructor lives here: a Lua
// error leaves by a long jump.)
int InvokeFunction(lua_State* L) {
  size_t length = 0;
  // A name without a dot is a global. With a dot, only the first one splits, so 'a.b.c' reads
  // field 'b.c' of global a, and a missing table raises a Lua error inside the protected call.
  const char* name = luaL_checklstring(L, 1, &length);
  const char* dot = static_cast<const char*>(std::memchr(name, '.', length));
  lua_pushglobaltable(L);
  if (dot == nullptr) {
    lua_getfield(L, -1, name);
  } else {
    lua_pushlstring(L, name, static_cast<size_t>(dot - name));
    lua_gettable(L, -2);
    lua_getfield(L, -1, dot + 1);
    lua_remove(L, -2);
  }
  // The globals table goes, and the function takes the name's place below the arguments.
  lua_remove(L, -2);
  lua_replace(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// Inside a protected call: object[name], or object[name] = value.
int ReadField(lua_State* L) {
  // Entered with object and key; the key is replaced by object[key], read through its metamethods.
  lua_gettable(L, 1);
  return 1;
}
int WriteField(lua_State* L) {
  // Entered with object, key and value.
  lua_settable(L, 1);
  return 0;
}

// Inside a protected call: the value of a Lua expression.
int Evaluate(lua_State* L) {
  // The expression gets 'return ' in front, so a factory expression such as CreateScreen() yields
  // its value. A compile error is raised with its message, and only the first result is kept.
  if (luaL_loadstring(L, lua_pushfstring(L, "return %s", lua_tostring(L, 1))) != LUA_OK) return lua_error(L);
  lua_call(L, 0, 1);
  return 1;
}

// Object choices count back from the newest: 0 is the object kept last.
int NewestFirst(uint8_t pick, int count) {
  // Maps a pick byte to a ring slot, counting back from the newest; count must be above zero. With
  // 50 kept in 48 slots, the 49th and 50th went to slots 1 and 2, so newest is 1: pick 0 gives
  // slot 2, pick 1 slot 1, and pick 2 slot 48.
  const int held = std::min(count, kMaxObjects);
  const int newest = (count - 1) % kMaxObjects;
  return 1 + (newest - pick % held + held) % held;
}

// Inside a protected call: a full collection, as the engine may start one.
// While the host closes, only the close collects.
int CollectAll(lua_State* L) {
  if (!Kestrum::ScriptsClosing()) lua_gc(L, LUA_GCCOLLECT, 0);
  return 0;
}

// Inside a protected call: the code run as a chunk.
int RunChunk(lua_State* L) {
  // Compiles the string as a chunk; a compile error is raised, so the protected call reports it
  // like a run-time one.
  if (luaL_loadstring(L, lua_tostring(L, 1)) != LUA_OK) return lua_error(L);
  lua_call(L, 0, 0);
  return 0;
}

// Inside a protected call: a table whose metatable's __gc is the value given.
int MakeFinalizedTable(lua_State* L) {
  // __gc is set on the metatable before setmetatable, since Lua marks a table for finalization
  // only if its metatable has __gc when it is set.
  lua_newtable(L);
  lua_newtable(L);
  lua_pushvalue(L, 1);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  return 1;
}

// Called with a part runner and the parts' texts: a coroutine that runs
// each part, yielding after each.
constexpr const char* kCoroutineMaker =
    "local run, parts = ..., { select(2, ...) }\n"
    "return coroutine.create(function()\n"
    "  for i = 1, #parts do run(parts[i]) coroutine.yield(i) end\n"
    "end)\n";

int ArrayAppend(lua_State* L, int table, int& count, int limit, int value) {
  // Appends to a ring of limit slots: the first limit values fill slots 1 to limit, then the count
  // keeps growing and slots wrap. With limit 4 the fifth value goes to slot 1 and the sixth to
  // slot 2; the slot used is returned.
  const int slot = count < limit ? ++count : 1 + (count++ % limit);
  lua_pushvalue(L, value);
  lua_rawseti(L, table, slot);
  return slot;
}

}  // namespace

bool Tracing() {
  // Read once per process from the environment.
  static const bool on = std::getenv("SCRIPT_FUZZ_TRACE") != nullptr;
  return on;
}

void Trace(const std::string& text, int depth) {
  // Indents two spaces per nesting depth.
  if (Tracing()) std::fprintf(stderr, "%*s%s\n", 2 * depth, "", text.c_str());
}

// Stops the collector for a scope if it was running and restores it after; mCollectorHeld tells
// ProtectedCall and RunFrame whether to restart it around engine work. A hold made where the
// collector is already off leaves it off and clears mCollectorHeld for its scope, so nothing
// inside restarts it.
class ScriptSteps::CollectorHold {
 public:
  explicit CollectorHold(ScriptSteps& steps)
      : mSteps(steps), mWasHeld(steps.mCollectorHeld), mRunning(lua_gc(steps.mState, LUA_GCISRUNNING, 0) != 0) {
    // Inside a finalizer the collector is off already and stays so.
    if (mRunning) lua_gc(mSteps.mState, LUA_GCSTOP, 0);
    mSteps.mCollectorHeld = mRunning;
  }
  ~CollectorHold() {
    if (mRunning) lua_gc(mSteps.mState, LUA_GCRESTART, 0);
    // The outer hold's value is put back, since holds nest through RunNested.
    mSteps.mCollectorHeld = mWasHeld;
  }
  CollectorHold(const CollectorHold&) = delete;
  CollectorHold& operator=(const CollectorHold&) = delete;

 private:
  ScriptSteps& mSteps;
  bool mWasHeld;
  bool mRunning;
};

ScriptSteps::ScriptSteps(ScriptFuzzGame& game, ScriptApiMap& api)
    : mGame(game), mApi(api), mState(game.State()), mMainState(game.State()), mStepsLeft(kStepBudget) {
  lua_State* L = mState;
  // Makes the registry tables for kept objects, destroyed objects, kept coroutines and held
  // tables. It then compiles the coroutine maker once and makes one 64 KiB string that PushValue
  // reuses.
  lua_newtable(L);
  mObjects = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_newtable(L);
  mDestroyed = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_newtable(L);
  mCoroutines = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_newtable(L);
  mHeld = luaL_ref(L, LUA_REGISTRYINDEX);
  // The maker is fixed text, so a compile failure aborts rather than counting as input.
  if (luaL_loadstring(L, kCoroutineMaker) != LUA_OK) std::abort();
  mCoroutineMaker = luaL_ref(L, LUA_REGISTRYINDEX);
  const std::string longString(64 * 1024, 'x');
  lua_pushlstring(L, longString.data(), longString.size());
  mLongString = luaL_ref(L, LUA_REGISTRYINDEX);
  // The objects the game publishes are live from the start.
  for (const std::string& name : api.objects) {
    // The published objects take the lowest ring slots, before any step keeps more.
    lua_getglobal(L, name.c_str());
    Keep(lua_gettop(L));
    lua_pop(L, 1);
  }
  // Made last: both take this object, and the composition steps take the life steps too.
  mLife = std::make_unique<LifeSteps>(*this);
  mCompositions = std::make_unique<CompositionSteps>(*this, *mLife);
}

// Returns the game's state only while the script manager exists and still holds the state these
// steps were built on; after Stop or in a new game it returns nullptr.
lua_State* ScriptSteps::LiveGameState() const {
  if (!Kestrum::CScriptManager::HasInstance()) return nullptr;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  return L == mMainState ? L : nullptr;
}

ScriptSteps::~ScriptSteps() {
  lua_State* L = LiveGameState();
  // With the state gone its registry went with it, so no reference is dropped.
  if (L == nullptr) return;
  luaL_unref(L, LUA_REGISTRYINDEX, mObjects);
  luaL_unref(L, LUA_REGISTRYINDEX, mDestroyed);
  luaL_unref(L, LUA_REGISTRYINDEX, mLongString);
  luaL_unref(L, LUA_REGISTRYINDEX, mCoroutines);
  luaL_unref(L, LUA_REGISTRYINDEX, mHeld);
  luaL_unref(L, LUA_REGISTRYINDEX, mCoroutineMaker);
}

// Frames stop, entities made from now on are counted, and the budget is raised to at least
// kEndBudget: 12 steps left become 1000, while 3000 stay 3000.
void ScriptSteps::GameEnds() {
  mFramesAllowed = false;
  mEnding = true;
  mStepsLeft = std::max(mStepsLeft, kEndBudget);
}

void ScriptSteps::NoteMade() {
  // Counts only while ending; the 257th entity made then aborts.
  if (!mEnding || ++mMadeWhileEnding <= kMostMadeWhileEnding) return;
  std::fprintf(stderr,
               "The game's end does not end: the callbacks it calls made %d entities while it deleted them.\n",
               mMadeWhileEnding);
  std::abort();
}

void ScriptSteps::Run(const uint8_t* data, size_t size) {
  Reader in(data, size);
  RunSteps(in);
}

void ScriptSteps::RunSteps(Reader& in) {
  CollectorHold hold(*this);
  // The budget is taken before the step runs, so steps nested in it draw on what is left. The
  // stack top is restored after each step so nothing a step leaves piles up.
  while (!in.Empty() && mStepsLeft > 0) {
    --mStepsLeft;
    const int top = lua_gettop(mState);
    Step(in);
    lua_settop(mState, top);
  }
}

void ScriptSteps::Step(Reader& in) {
  const uint8_t op = in.Byte();
  // The 32 bytes from 0xE0 up are edge steps of kind (op - 0xE0) % 5: 0xE7 is kind 2, a finalized
  // table.
  if (op >= 0xE0) {
    EdgeStep(in, static_cast<uint8_t>((op - 0xE0) % 5));
    return;
  }
  // All other bytes choose by op % 8.
  switch (op % 8) {
    case 0: Make(in); break;
    case 1: CallMethod(in, false); break;
    case 2: CallFunction(in); break;
    case 3: Property(in); break;
    case 4: CallMethod(in, true); break;
    case 5: Frames(in); break;
    case 6: SetCallback(in); break;
    case 7:
      // Of the bytes with op % 8 == 7 below 0xE0, 0xC7 to 0xDF go to the composition steps, 0x47
      // to 0xBF to the life steps, and 0x07 to 0x3F collect.
      if (op >= 0xC0) {
        mCompositions->Step(in);
        break;
      }
      if (op >= 0x40) {
        mLife->Step(in);
        break;
      }
      Trace("collect", mDepth);
      ProtectedCall(&CollectAll, 0);
      break;
  }
}

void ScriptSteps::EdgeStep(Reader& in, uint8_t kind) {
  switch (kind) {
    case 0: Coroutine(in); break;
    case 1: Subclass(in); break;
    case 2: FinalizedTable(in); break;
    case 3: HandCalledInit(in); break;
    case 4: CollectGarbage(in); break;
  }
}

// Makes a C closure whose upvalues are this, the body, then extraUpvalues values pushed before the
// call. With one extra the stack goes from extra, this, body to body, extra, this and then this,
// body, extra, so the entry reads the extra at upvalue 3.
void ScriptSteps::PushStepsClosure(lua_CFunction entry, const std::string& body, int extraUpvalues) {
  lua_State* L = mState;
  lua_pushlightuserdata(L, this);
  lua_pushlstring(L, body.data(), body.size());
  // The extra upvalues were pushed before: they go after the body.
  for (int i = 0; i < 2; ++i) lua_insert(L, -2 - extraUpvalues);
  lua_pushcclosure(L, entry, 2 + extraUpvalues);
}

void ScriptSteps::Coroutine(Reader& in) {
  lua_State* L = mState;
  const uint8_t how = in.Byte();
  // The low two bits of how choose: 3 resumes a kept coroutine, and anything else makes one of 1 +
  // how % 3 parts, resumed (how >> 2) % 5 times and kept if bit 0x40 is set. how 0x46 makes 2
  // parts, resumes them twice and keeps the coroutine.
  if (how % 4 == 3) {
    // A coroutine kept earlier, resumed again.
    const uint8_t pick = in.Byte();
    // The pick byte is read even when nothing is kept, so the bytes after it decode the same way.
    if (mCoroutineCount == 0) return;
    Trace("resume a kept coroutine", mDepth);
    lua_pushstring(L, "coroutine.resume");
    lua_rawgeti(L, LUA_REGISTRYINDEX, mCoroutines);
    // Only four slots exist, and pick % min(count, 4) chooses among the filled ones.
    lua_rawgeti(L, -1, 1 + pick % std::min(mCoroutineCount, 4));
    lua_remove(L, -2);
    // Resumed through the global coroutine.resume, so a dead or failing coroutine returns false
    // and a message instead of raising.
    ProtectedCall(&InvokeFunction, 2);
    return;
  }
  const int parts = 1 + how % 3;
  const int first = lua_gettop(L) + 1;
  // The maker is called with a part runner that carries this, then the part texts; the runner gets
  // each text as its first argument.
  lua_rawgeti(L, LUA_REGISTRYINDEX, mCoroutineMaker);
  lua_pushlightuserdata(L, this);
  lua_pushcclosure(L, &CoroutinePartEntry, 1);
  for (int i = 0; i < parts; ++i) {
    // Each part is 1 to 32 bytes of the input.
    const std::string body = in.Take(1 + in.Byte() % 32);
    lua_pushlstring(L, body.data(), body.size());
  }
  // Makes the coroutine; the maker cannot fail but for memory.
  if (lua_pcall(L, 1 + parts, 1, 0) != LUA_OK || !lua_isthread(L, -1)) {
    lua_settop(L, first - 1);
    return;
  }
  const int co = lua_gettop(L);
  const int resumes = (how >> 2) % 5;
  const bool kept = (how & 0x40) != 0;
  Trace("coroutine of " + std::to_string(parts) + " parts, resumed " + std::to_string(resumes) +
            (kept ? " times, kept" : " times, dropped"),
        mDepth);
  if (kept) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, mCoroutines);
    // A ring of four, kept as ArrayAppend keeps one: the fifth coroutine kept replaces the first.
    int slot = mCoroutineCount % 4 + 1;
    ++mCoroutineCount;
    lua_pushvalue(L, co);
    lua_rawseti(L, -2, slot);
    lua_pop(L, 1);
  }
  // Each resume runs one part and yields. With 2 parts and 4 resumes, the third resume ends the
  // function and the fourth reports the coroutine dead.
  for (int i = 0; i < resumes; ++i) {
    lua_pushstring(L, "coroutine.resume");
    lua_pushvalue(L, co);
    ProtectedCall(&InvokeFunction, 2);
  }
  // A dropped coroutine is left to the collector, possibly while suspended.
  lua_settop(L, first - 1);
}

const std::string& ScriptSteps::PickClass(Reader& in) {
  // The classes found at the start, in a fixed order; the fuzzer's own
  // subclasses are left out, so that an input means the same every time.
  static const std::vector<std::string> classes = [this] {
    std::vector<std::string> names;
    for (const auto& entry : mApi.classes) {
      if (entry.first.compare(0, 7, "FuzzSub") != 0) names.push_back(entry.first);
    }
    return names;
  }();
  static const std::string none;
  const uint8_t pick = in.Byte();
  // The byte is read even when no class is known; callers test for the empty name.
  return classes.empty() ? none : classes[pick % classes.size()];
}

void ScriptSteps::Subclass(Reader& in) {
  lua_State* L = mState;
  // Slot 0 to 3 gives at most four subclass names per base.
  const int slot = in.Byte() % 4;
  const std::string& base = PickClass(in);
  // Named after its base as well: the methods learnt of a class of that name
  // are always the same.
  const std::string name = "FuzzSub" + std::to_string(slot) + base;
  // The __init body is 1 to 16 bytes and the finalizer body 0 to 31; an empty finalizer body sets
  // no __finalize.
  const std::string init = in.Take(1 + in.Byte() % 16);
  const std::string finalize = in.Take(in.Byte() % 32);
  const bool fails = (in.Byte() & 1) != 0;
  // All of this step's fixed bytes are read before the check, so the input decodes the same
  // whichever way it goes.
  if (base.empty()) return;
  Trace("subclass " + name + " of " + base + (finalize.empty() ? "" : " with a finalizer"), mDepth);
  // Runs the luabind class statement: for slot 2 and base Base it is class 'FuzzSub2Base' (Base).
  // A later step with the same slot and base runs it again.
  lua_pushstring(L, ("class '" + name + "' (" + base + ")").c_str());
  ProtectedCall(&RunChunk, 1);
  // Its __init and __finalize, set as a script sets them.
  lua_getglobal(L, name.c_str());
  lua_pushstring(L, "__init");
  lua_pushstring(L, base.c_str());
  // Upvalues: this, the init body, and the base's name for the forwarded call.
  PushStepsClosure(&SubclassInitEntry, init, 1);
  ProtectedCall(&WriteField, 3);
  if (!finalize.empty()) {
    lua_getglobal(L, name.c_str());
    lua_pushstring(L, "__finalize");
    lua_pushboolean(L, fails);
    PushStepsClosure(&FinalizerEntry, finalize, 1);
    ProtectedCall(&WriteField, 3);
  }
  // One made now, with arguments for its __init.
  lua_pushstring(L, name.c_str());
  // Calls the class by its global name to make an instance; ProtectedCall keeps it if it is an
  // object.
  ProtectedCall(&InvokeFunction, 1 + PushArguments(in, false));
}

void ScriptSteps::FinalizedTable(Reader& in) {
  lua_State* L = mState;
  const std::string body = in.Take(1 + in.Byte() % 32);
  const uint8_t how = in.Byte();
  const bool fails = (how & 1) != 0;
  const bool held = (how & 2) != 0;
  Trace(std::string("table with a finalizer") + (fails ? " that fails" : "") + (held ? ", held" : ", dropped"),
        mDepth);
  lua_pushboolean(L, fails);
  PushStepsClosure(&FinalizerEntry, body, 1);
  // The index just below the finalizer closure. The handler and the maker go above it, as
  // ProtectedCall arranges them, but with one fixed result so the table stays on the stack to be
  // held.
  const int base = lua_gettop(L) - 1;
  lua_pushcfunction(L, &Kestrum::LuaPcallCallback);
  lua_insert(L, base + 1);
  lua_pushcfunction(L, &MakeFinalizedTable);
  lua_insert(L, base + 2);
  const bool made = lua_pcall(L, 1, 1, base + 1) == LUA_OK;
  if (made && held) {
    // Held until four more are held: then it is garbage like a dropped one.
    const int table = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, mHeld);
    // mHeld is a ring of four.
    ArrayAppend(L, lua_gettop(L), mHeldCount, 4, table);
  }
  // A table not held is garbage from here on; its finalizer runs nested steps at whatever
  // collection finds it.
  lua_settop(L, base);
}

// Calls Class.__init with decoded arguments and a self from the value palette, which may be any
// value.
void ScriptSteps::HandCalledInit(Reader& in) {
  lua_State* L = mState;
  const std::string& cls = PickClass(in);
  if (cls.empty()) return;
  Trace("call " + cls + ".__init by hand", mDepth);
  lua_pushstring(L, (cls + ".__init").c_str());
  PushValue(in);  // the self
  ProtectedCall(&InvokeFunction, 2 + PushArguments(in, false));
}

void ScriptSteps::CollectGarbage(Reader& in) {
  lua_State* L = mState;
  const uint8_t how = in.Byte();
  // Even bytes run a full collectgarbage(), odd ones a step of size how >> 1, so how 11 runs
  // collectgarbage('step', 5). Unlike CollectAll, this goes through the script-visible function.
  Trace(how % 2 ? "collectgarbage('step')" : "collectgarbage()", mDepth);
  lua_pushstring(L, "collectgarbage");
  if (how % 2 == 0) {
    ProtectedCall(&InvokeFunction, 1);
    return;
  }
  lua_pushstring(L, "step");
  lua_pushinteger(L, how >> 1);
  ProtectedCall(&InvokeFunction, 3);
}

void ScriptSteps::Make(Reader& in) {
  // The factory is byte % 34, so byte 35 makes CreateAutoRegisterEntity().
  const Factory& factory = kFactories[in.Byte() % kFactories.size()];
  Trace(std::string("make ") + factory.expression, mDepth);
  lua_pushstring(mState, factory.expression);
  // A factory's result counts as made only if the kept-object count changed during the call;
  // objects kept in nested callbacks count too.
  const int before = mObjectCount;
  ProtectedCall(&Evaluate, 1);
  if (factory.makesEntity && mObjectCount != before) NoteMade();
}

void ScriptSteps::CallMethod(Reader& in, bool structural) {
  lua_State* L = mState;
  const int first = lua_gettop(L) + 1;
  const ScriptClass* cls = PushObject(in);
  const std::vector<std::string>* names = nullptr;
  // A structural call picks from the class's structural methods when it has any, else from all its
  // methods.
  if (cls != nullptr) names = structural && !cls->structural.empty() ? &cls->structural : &cls->methods;
  // The word is read before the checks, so the bytes after it decode the same whether or not an
  // object was found.
  const uint16_t pick = in.Word();
  if (names == nullptr || names->empty()) return;
  const std::string& method = (*names)[pick % names->size()];
  lua_pushstring(L, method.c_str());
  // The two are the object and the name; a structural call's first argument is a kept object.
  const int argCount = 2 + PushArguments(in, structural);
  Trace("call " + cls->name + ":" + method + " with " + std::to_string(argCount - 2) + " arguments", mDepth);
  // Destroying an object leaves it in the palette as an object already
  // destroyed.
  if (method.find("Destroy") != std::string::npos || method.find("Delete") != std::string::npos) {
    // Recorded before the call, since ProtectedCall drops the object with its arguments. It goes
    // to the destroyed ring whether or not the call succeeds.
    KeepDestroyed(first);
  }
  ProtectedCall(&InvokeMethod, argCount);
}

void ScriptSteps::CallFunction(Reader& in) {
  // The pick word is read before the check on the function list.
  const uint16_t pick = in.Word();
  if (mApi.functions.empty()) return;
  lua_pushstring(mState, mApi.functions[pick % mApi.functions.size()].c_str());
  Trace("call " + mApi.functions[pick % mApi.functions.size()], mDepth);
  ProtectedCall(&InvokeFunction, 1 + PushArguments(in, false));
}

void ScriptSteps::Property(Reader& in) {
  lua_State* L = mState;
  const ScriptClass* cls = PushObject(in);
  const uint8_t pick = in.Byte();
  // Both bytes are read before the checks; an odd byte writes, an even one reads.
  const bool write = in.Byte() % 2 == 1;
  if (cls == nullptr || cls->properties.empty()) return;
  lua_pushstring(L, cls->properties[pick % cls->properties.size()].c_str());
  Trace((write ? "write " : "read ") + cls->name + "." + cls->properties[pick % cls->properties.size()], mDepth);
  if (write) {
    PushValue(in);
    ProtectedCall(&WriteField, 3);
  } else {
    ProtectedCall(&ReadField, 2);
  }
}

void ScriptSteps::Frames(Reader& in) {
  // One to four frames, each of four bytes: kind, x, y and key. In the kind byte, kind % 7 is the
  // event, bit 3 the button and bits 4 to 6 the frame time, so 0x5A is a wheel event with button 2
  // and 3 seconds.
  const int count = 1 + in.Byte() % 4;
  for (int i = 0; i < count; ++i) {
    FrameInput input;
    const uint8_t kind = in.Byte();
    input.kind = static_cast<FrameInput::Kind>(kind % 7);
    // x runs from 0 to 1020 in steps of 4, and y from 0 to 765 in steps of 3.
    input.x = in.Byte() * 4;
    input.y = in.Byte() * 3;
    input.button = 1 + (kind >> 3) % 2;
    input.key = in.Byte();
    static const float kTimes[] = {0.016f, 0.0f, 0.1f, 0.5f, 1.0f, 3.0f, 0.001f, 10.0f};
    input.seconds = kTimes[(kind >> 4) % 8];
    RunFrame(input);
  }
}

void ScriptSteps::RunFrame(const FrameInput& input) {
  // A frame runs only from the top: the engine never starts one inside a
  // callback of its own.
  if (!mFramesAllowed || mDepth != 0) return;
  Trace("frame " + std::to_string(input.kind) + " at " + std::to_string(input.x) + "," + std::to_string(input.y) +
            " key " + std::to_string(input.key),
        mDepth);
  // The frame runs with the collector on; if a hold had stopped it, it is stopped again after.
  if (mCollectorHeld) lua_gc(mState, LUA_GCRESTART, 0);
  mGame.Frame(input);
  if (mCollectorHeld) lua_gc(mState, LUA_GCSTOP, 0);
}

void ScriptSteps::SetCallback(Reader& in) {
  lua_State* L = mState;
  // Replaces any earlier closure in that slot, which the engine reaches through fuzz_forward. The
  // body is 1 to 32 bytes.
  const int slot = in.Byte() % kCallbackCount;
  const std::string body = in.Take(1 + in.Byte() % 32);
  lua_pushlightuserdata(L, this);
  lua_pushlstring(L, body.data(), body.size());
  lua_pushcclosure(L, &CallbackEntry, 2);
  lua_setglobal(L, CallbackName(slot).c_str());
  Trace("set " + CallbackName(slot) + " to " + std::to_string(body.size()) + " bytes of steps", mDepth);
}

ScriptSteps* ScriptSteps::Owner(lua_State* L) {
  // Returns the steps only when the closure's light userdata is set and the calling state's main
  // thread is the one the steps were built on; otherwise it returns nullptr and the entry does
  // nothing. Finding the main thread through the registry makes this work from inside a coroutine
  // too.
  auto* self = static_cast<ScriptSteps*>(lua_touserdata(L, lua_upvalueindex(1)));
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
  lua_State* main = lua_tothread(L, -1);
  lua_pop(L, 1);
  return self != nullptr && main == self->mMainState ? self : nullptr;
}

void ScriptSteps::RunNested(lua_State* L, const char* body, size_t size) {
  // Steps run on the calling thread, which for a coroutine is its own stack, and mState and mDepth
  // are put back after.
  lua_State* const outer = mState;
  mState = L;
  ++mDepth;
  Reader in(reinterpret_cast<const uint8_t*>(body), size);
  RunSteps(in);
  --mDepth;
  mState = outer;
}

int ScriptSteps::CallbackEntry(lua_State* L) {
  ScriptSteps* self = Owner(L);
  size_t size = 0;
  const char* body = lua_tolstring(L, lua_upvalueindex(2), &size);
  // Past kMaxDepth or out of budget, the callback returns without running anything.
  if (self == nullptr || self->mDepth >= kMaxDepth || self->mStepsLeft <= 0) return 0;
  // What the engine hands a callback is a live object like any other.
  lua_State* const outer = self->mState;
  self->mState = L;
  // Keep reads from mState, so mState points at the calling thread while the arguments are kept.
  for (int i = 1, n = lua_gettop(L); i <= n; ++i) self->Keep(i);
  self->mState = outer;
  self->RunNested(L, body, size);
  // Returns no values, so the forwarded callback returns nothing to the engine.
  return 0;
}

int ScriptSteps::FinalizerEntry(lua_State* L) {
  ScriptSteps* self = Owner(L);
  size_t size = 0;
  const char* body = lua_tolstring(L, lua_upvalueindex(2), &size);
  const bool fails = lua_toboolean(L, lua_upvalueindex(3)) != 0;
  if (self != nullptr && self->mDepth < kMaxDepth && self->mStepsLeft > 0) self->RunNested(L, body, size);
  // The error comes after the steps, whether or not they ran.
  if (fails) return luaL_error(L, "a finalizer of the fuzzer fails");
  return 0;
}

int ScriptSteps::CoroutinePartEntry(lua_State* L) {
  ScriptSteps* self = Owner(L);
  size_t size = 0;
  // The part text is the first argument the maker's loop passes, not an upvalue.
  const char* body = lua_tolstring(L, 1, &size);
  if (self != nullptr && body != nullptr && self->mDepth < kMaxDepth && self->mStepsLeft > 0) {
    self->RunNested(L, body, size);
  }
  return 0;
}

int ScriptSteps::SubclassInitEntry(lua_State* L) {
  // Called as __init(self, ...): the base's __init gets the self or a decoded
  // value, and the decoded arguments after the ones given.
  ScriptSteps* self = Owner(L);
  size_t size = 0;
  const char* body = lua_tolstring(L, lua_upvalueindex(2), &size);
  const char* base = lua_tostring(L, lua_upvalueindex(3));
  if (self == nullptr || base == nullptr || self->mStepsLeft <= 0) return 0;
  lua_State* const outer = self->mState;
  self->mState = L;
  {
    // This runs from Lua while the instance is being made, outside RunSteps, so it holds the
    // collector itself.
    CollectorHold hold(*self);
    Reader in(reinterpret_cast<const uint8_t*>(body), size);
    const int given = lua_gettop(L);
    lua_pushfstring(L, "%s.__init", base);
    // One first byte in three (byte % 3 == 0) gives the base's __init a decoded self instead of
    // the one given.
    if (in.Byte() % 3 == 0) {
      self->PushValue(in);
    } else {
      lua_pushvalue(L, 1);
    }
    for (int i = 2; i <= given; ++i) lua_pushvalue(L, i);
    // Counts the name, the self slot (always pushed), the given arguments after it, and the
    // decoded ones.
    self->ProtectedCall(&InvokeFunction, 1 + std::max(given, 1) + self->PushArguments(in, false));
  }
  self->mState = outer;
  return 0;
}

const ScriptClass* ScriptSteps::PushObject(Reader& in) {
  lua_State* L = mState;
  // The pick byte is read even when nothing is kept; then nil is pushed and no class is returned.
  const uint8_t pick = in.Byte();
  if (mObjectCount == 0) {
    lua_pushnil(L);
    return nullptr;
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, mObjects);
  const int slot = NewestFirst(pick, mObjectCount);
  lua_rawgeti(L, -1, slot);
  lua_remove(L, -2);
  // The class recorded when the object was kept.
  return mObjectClasses[slot - 1];
}

const ScriptClass* ScriptSteps::PushObjectWith(const std::string& method, Reader& in) {
  lua_State* L = mState;
  const uint8_t pick = in.Byte();
  std::vector<int> slots;
  // Searches every filled slot for a class with that method; the pick chooses among the matches in
  // slot order, not newest first.
  for (int slot = 1; slot <= std::min(mObjectCount, kMaxObjects); ++slot) {
    const ScriptClass* cls = mObjectClasses[slot - 1];
    if (cls && std::find(cls->methods.begin(), cls->methods.end(), method) != cls->methods.end()) {
      slots.push_back(slot);
    }
  }
  if (slots.empty()) {
    lua_pushnil(L);
    return nullptr;
  }
  const int slot = slots[pick % slots.size()];
  lua_rawgeti(L, LUA_REGISTRYINDEX, mObjects);
  lua_rawgeti(L, -1, slot);
  lua_remove(L, -2);
  return mObjectClasses[slot - 1];
}

// Bit 64 of bits gives ±2^63, else bit 32 gives the int32 limits, else one past them. For
// PushValue's choice byte, 0x08 gives 2147483648, 0x28 gives 2147483647 and 0x48 gives 2^63.
double NumberAtAnIntsEnd(bool high, uint8_t bits) {
  if (bits & 64) return high ? 0x1p63 : -0x1p63;
  if (bits & 32) return high ? 2147483647.0 : -2147483648.0;
  return high ? 2147483648.0 : -2147483649.0;
}

// The palette of argument values.
void ScriptSteps::PushValue(Reader& in) {
  lua_State* L = mState;
  const uint8_t choice = in.Byte();
  // choice % 32 picks the kind; cases 8, 9 and 29 also use the choice's higher bits, and five of
  // the 32 push a kept object.
  switch (choice % 32) {
    case 0: lua_pushnil(L); break;
    case 1: lua_pushboolean(L, 1); break;
    case 2: lua_pushboolean(L, 0); break;
    case 3: lua_pushnumber(L, 0); break;
    case 4: lua_pushnumber(L, 1); break;
    case 5: lua_pushnumber(L, -1); break;
    case 6: lua_pushnumber(L, 0.5); break;
    case 7: lua_pushnumber(L, 65536); break;
    case 8: lua_pushnumber(L, NumberAtAnIntsEnd(true, choice)); break;
    case 9: lua_pushnumber(L, NumberAtAnIntsEnd(false, choice)); break;
    case 10: lua_pushnumber(L, 1e30); break;
    case 11: lua_pushnumber(L, std::numeric_limits<double>::quiet_NaN()); break;
    case 12: lua_pushnumber(L, std::numeric_limits<double>::infinity()); break;
    case 13: lua_pushnumber(L, -std::numeric_limits<double>::infinity()); break;
    case 14: lua_pushstring(L, ""); break;
    // The one 64 KiB string made with the steps.
    case 15: lua_rawgeti(L, LUA_REGISTRYINDEX, mLongString); break;
    case 16:
    case 17: {
      const std::vector<std::string>& names = KnownResourceNames();
      lua_pushstring(L, names[in.Byte() % names.size()].c_str());
      break;
    }
    case 18: lua_pushstring(L, "data/texture/none/missing.png"); break;
    case 19:
    case 20:
    case 21:
    case 22:
    case 23: PushObject(in); break;
    case 24: {
      const uint8_t pick = in.Byte();
      // The pick byte is read before the check, as in PushObject.
      if (mDestroyedCount == 0) {
        lua_pushnil(L);
        break;
      }
      lua_rawgeti(L, LUA_REGISTRYINDEX, mDestroyed);
      lua_rawgeti(L, -1, NewestFirst(pick, mDestroyedCount));
      lua_remove(L, -2);
      break;
    }
    // The slot's current value: nil until SetCallback fills it, then its closure.
    case 25: lua_getglobal(L, CallbackName(in.Byte() % kCallbackCount).c_str()); break;
    case 26: lua_pushstring(L, CallbackName(in.Byte() % kCallbackCount).c_str()); break;
    // A number from 2 to 17.
    case 27: lua_pushnumber(L, 2 + in.Byte() % 16); break;
    case 28: lua_newtable(L); break;
    case 29: lua_pushstring(L, (choice & 32) ? "object" : "button"); break;
    case 30: lua_pushnumber(L, in.Float()); break;
    // The word read as a signed 16-bit value, so 0xFFFF is -1.
    case 31: lua_pushnumber(L, static_cast<int16_t>(in.Word())); break;
  }
}

int ScriptSteps::PushArguments(Reader& in, bool objectsFirst) {
  // Mostly up to five; a count byte from 0xF8 up gives six to nine, for the
  // few calls that take that many (a spline's keys, a game object).
  const uint8_t countByte = in.Byte();
  // Bytes below 0xF8 give count % 6, from 0 to 5; from 0xF8 up the count is 6 + count % 4, so 0xF9
  // gives 7 and 0xFB gives 9.
  const int count = countByte >= 0xF8 ? 6 + countByte % 4 : countByte % 6;
  for (int i = 0; i < count; ++i) {
    // With objectsFirst set, the first argument is a kept object.
    if (objectsFirst && i == 0) {
      PushObject(in);
    } else {
      PushValue(in);
    }
  }
  return count;
}

void ScriptSteps::ProtectedCall(int (*function)(lua_State*), int argCount, bool asScript) {
  lua_State* L = mState;
  // Expects the arguments on top. The message handler and the function go below them at base + 1
  // and base + 2, and everything from base + 1 up is removed at the end.
  const int base = lua_gettop(L) - argCount;
  lua_pushcfunction(L, &Kestrum::LuaPcallCallback);
  lua_insert(L, base + 1);
  lua_pushcfunction(L, function);
  lua_insert(L, base + 2);
  int status;
  // Only top-level calls marked asScript run under the script limits; nested ones run as engine
  // work.
  if (asScript && mDepth == 0) {
    // A script of the top, run as the engine runs a call into the scripts:
    // under the cap on their heap, with the collector following the rules
    // of the scripts' time (the engine's own work inside does not stop it).
    Kestrum::ScriptLimits::Call call("a script of the fuzzer");
    Kestrum::ScriptCollector::Running scripts(L);
    status = lua_pcall(L, argCount, LUA_MULTRET, base + 1);
  } else {
    const bool held = mCollectorHeld;
    // A held collector is restarted for the call, so collections can happen inside engine code,
    // and it is stopped again after.
    if (held) lua_gc(L, LUA_GCRESTART, 0);
    status = lua_pcall(L, argCount, LUA_MULTRET, base + 1);
    if (held) lua_gc(L, LUA_GCSTOP, 0);
  }
  if (status == LUA_OK) {
    // Results start at base + 2, above the handler. Script results go to the life steps' palette,
    // others to this one.
    for (int i = base + 2, top = lua_gettop(L); i <= top; ++i) asScript ? mLife->Keep(i) : Keep(i);
  } else if (Tracing() && lua_isstring(L, -1)) {
    // The first line of the script error: what the step ran into.
    const std::string message = lua_tostring(L, -1);
    Trace("(script error: " + message.substr(0, message.find('\n')) + ")", mDepth);
  }
  lua_settop(L, base);
}

void ScriptSteps::Keep(int index) {
  lua_State* L = mState;
  // Only full userdata that luabind knows as an instance is kept, and its class is learnt on the
  // way.
  if (lua_type(L, index) != LUA_TUSERDATA || luabind::detail::get_instance(L, index) == nullptr) return;
  const ScriptClass& cls = mApi.Learn(L, index);
  const int value = lua_absindex(L, index);
  lua_rawgeti(L, LUA_REGISTRYINDEX, mObjects);
  // The class goes at the ring slot minus one, so once 48 are kept, each new object replaces the
  // oldest one and its class.
  mObjectClasses[ArrayAppend(L, lua_gettop(L), mObjectCount, kMaxObjects, value) - 1] = &cls;
  lua_pop(L, 1);
}

void ScriptSteps::KeepDestroyed(int index) {
  lua_State* L = mState;
  // Uses the same ring as Keep, for destroyed objects, without a class.
  if (lua_type(L, index) != LUA_TUSERDATA || luabind::detail::get_instance(L, index) == nullptr) return;
  const int value = lua_absindex(L, index);
  lua_rawgeti(L, LUA_REGISTRYINDEX, mDestroyed);
  ArrayAppend(L, lua_gettop(L), mDestroyedCount, kMaxObjects, value);
  lua_pop(L, 1);
}

}  // namespace script_fuzz
