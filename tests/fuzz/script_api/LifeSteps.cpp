/*
 * Runs the lifetime steps: each reads its operands from the fuzz input, pushes a function from the
 * Lua library LifeSteps.lua with its arguments, and calls it protected through ScriptSteps via
 * InvokeValue. Kept values sit in a registry table used as a ring of sixteen slots, so later steps
 * can reach them long after the call that produced them; CompositionSteps shares PushKept, Call
 * and the keeping callbacks. A keeping callback is a C closure over KeepingEntry whose second
 * upvalue holds a body of step bytes; it keeps the callback's arguments, then runs the body as
 * nested steps. Many steps end with frames that move and click the mouse.
 */
#include "tests/fuzz/script_api/LifeSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include <lua.hpp>
#include <luabind/detail/object_rep.hpp>

#include "Kestrum/Core/ScriptManager.h"
#include "tests/fuzz/script_api/ScriptFuzzGame.h"
#include "tests/fuzz/script_api/ScriptSteps.h"
#include "tests/fuzz/script_api/StepReader.h"

namespace script_fuzz {
namespace {

// The size of the kept ring; both the slot formula in Keep and the index in PushKept depend on it.
constexpr int kMaxKept = 16;

// The script classes of the fuzzer's screens (ScriptFuzzData.cpp), and the
// callbacks the engine calls on them.
const char* const kScreenClasses[] = {"CFuzzLevel", "CInventory", "CPanel", "CMetaInventory", "COverlay"};
const char* const kScreenCallbacks[] = {
    "OnDefaultGainFocus",        "OnDefaultLostFocus",         "OnDefaultBeforeDestroy",   "OnDefaultDestroy",
    "OnDefaultUpdate",           "OnDefaultObjectMouseEnter",  "OnDefaultObjectMouseLeave", "OnUpdateCursorOverObject",
};
// Globals the engine calls by name.
const char* const kEngineGlobals[] = {"ScreenDidFinish", "GetAdditionalHintObjects", "PlayHintComposition",
                                      "AppFocusLost"};

// Numbers at the edges of what scripts pass: NaN, infinities, past int and
// float, tiny, and ordinary ones between.
const double kNumbers[] = {
    std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(), 1e10, -1e10, 50000, 2147483648.0, -2147483649.0, 1e30, -1e30, 0,
    -0.0, 1, -1, 0.5, 3.5e38, 1e-40, 65536, 1e300, 4294967296.0, 16, 8, 100, -100, 1e6, 1e-7, 2.5, 255, 32768,
    9007199254740993.0, -0.5};
// The count of kNumbers; PushNumber uses one index past it to read a float from the input instead.
constexpr int kNumberCount = sizeof kNumbers / sizeof kNumbers[0];

// Inside a protected call: the first value called with the others.
int InvokeValue(lua_State* L) {
  // Calls stack slot 1 with every value above it and returns all of its results, so the protected
  // call's caller receives everything the function returned.
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

}  // namespace

LifeSteps::LifeSteps(ScriptSteps& steps)
    : mSteps(steps), mLibrary("tests/fuzz/script_api/LifeSteps.lua"), mKept(LUA_NOREF) {}

LifeSteps::~LifeSteps() {
  lua_State* L = mSteps.LiveGameState();
  if (L == nullptr) return;
  mLibrary.Release(L);
  // mKept is still LUA_NOREF when nothing was ever kept, and luaL_unref does nothing for that
  // reference.
  luaL_unref(L, LUA_REGISTRYINDEX, mKept);
}

void LifeSteps::Step(StepReader& in) {
  switch (in.Byte() % 8) {
    case 0: InstallCallback(in); break;
    case 1: ScreenAction(in); break;
    case 2: UseKept(in); break;
    case 3: NumbersThenFrames(in); break;
    case 4: Chain(in); break;
    case 5: Chunk(in); break;
    case 6: Finalize(in); break;
    case 7: FrameBurst(in); break;
  }
}

int LifeSteps::KeepingEntry(lua_State* L) {
  // Owner finds the ScriptSteps behind this state; when there is none, the callback does nothing
  // and returns no value.
  ScriptSteps* steps = ScriptSteps::Owner(L);
  if (steps == nullptr) return 0;
  LifeSteps& life = *steps->mLife;
  lua_State* const outer = steps->mState;
  // Keep works on mState, so mState points at the callback's own thread while the arguments are
  // kept and is set back afterwards; otherwise the argument indexes would refer to another stack.
  steps->mState = L;
  for (int i = 1, n = lua_gettop(L); i <= n; ++i) {
    life.Keep(i);
    // A screen's script object: its screen is kept too.
    if (lua_type(L, i) == LUA_TTABLE) {
      lua_pushliteral(L, "screen");
      lua_rawget(L, i);
      // Only a userdata screen field is kept; the fetched field is popped whatever its type, so
      // the argument indexes stay valid for the loop.
      if (lua_type(L, -1) == LUA_TUSERDATA) life.Keep(-1);
      lua_pop(L, 1);
    }
  }
  steps->mState = outer;
  size_t size = 0;
  // Upvalue 2 holds the body; it runs only below the nesting limit and while steps remain, which
  // bounds callbacks that fire inside other callbacks.
  const char* body = lua_tolstring(L, lua_upvalueindex(2), &size);
  if (steps->mDepth < ScriptSteps::kMaxDepth && steps->mStepsLeft > 0) steps->RunNested(L, body, size);
  return 0;
}

void LifeSteps::InstallCallback(StepReader& in) {
  lua_State* L = mSteps.mState;
  const uint8_t target = in.Byte();
  const uint8_t name = in.Byte();
  const std::string body = in.Take(1 + in.Byte() % 32);
  // target % 3 chooses the kind and target >> 2 the class; e.g. target 12: 12 % 3 = 0 and (12 >>
  // 2) % 5 = 3, so a CMetaInventory method chosen by name % 8.
  switch (target % 3) {
    case 0: {
      const char* cls = kScreenClasses[(target >> 2) % std::size(kScreenClasses)];
      const char* method = kScreenCallbacks[name % std::size(kScreenCallbacks)];
      Trace(std::string("keeping callback ") + cls + "." + method, mSteps.mDepth);
      SetKeepingMethod(cls, method, body);
      return;
    }
    case 1: {
      const char* global = kEngineGlobals[name % std::size(kEngineGlobals)];
      Trace(std::string("keeping callback ") + global, mSteps.mDepth);
      SetKeepingGlobal(global, body);
      return;
    }
    default: {
      Trace("keeping end action", mSteps.mDepth);
      PushLibraryFunction("end_action");
      // The end action's first argument is an object picked from further input for SetEndAction,
      // rather than an integer as in the composition step.
      mSteps.PushObjectWith("SetEndAction", in);
      PushKeepingCallback(body);
      lua_pushinteger(L, name);
      lua_pushfstring(L, "fuzz_end%d", name % 4);
      Call(4);
    }
  }
}

void LifeSteps::ScreenAction(StepReader& in) {
  lua_State* L = mSteps.mState;
  const uint8_t action = in.Byte();
  const uint8_t which = in.Byte();
  const uint8_t flags = in.Byte();
  Trace("screen action " + std::to_string(action % 12) + " on screen " + std::to_string(which % 8) + " flags " +
            std::to_string(flags),
        mSteps.mDepth);
  // The trace shows the reduced numbers, but the full bytes are passed to the library.
  PushLibraryFunction("screen_action");
  lua_pushinteger(L, action);
  lua_pushinteger(L, which);
  PushKept(in);
  mSteps.PushObject(in);
  lua_pushinteger(L, flags);
  const int before = mSteps.mObjectCount;
  Call(5);
  // Comparing the live object count from before the call shows whether action 0 made an object;
  // only then is it noted as made.
  if (action % 12 == 0 && mSteps.mObjectCount != before) mSteps.NoteMade();
}

void LifeSteps::UseKept(StepReader& in) {
  lua_State* L = mSteps.mState;
  // first is where the kept value lands; the later inserts put the library function, and any name,
  // below it.
  const int first = lua_gettop(L) + 1;
  PushKept(in);
  const uint16_t pick = in.Word();
  if (lua_type(L, first) == LUA_TTABLE) {
    // A screen's script object: its screen.
    lua_pushliteral(L, "screen");
    lua_rawget(L, first);
    // The table is replaced by its screen field, which may be nil; if that is not a bound
    // instance, the value goes to the global-function path.
    lua_replace(L, first);
  }
  // Only a luabind instance has a class to learn; Learn reads its methods the first time the class
  // is met, and a class with no methods ends the step.
  if (lua_type(L, first) == LUA_TUSERDATA && luabind::detail::get_instance(L, first) != nullptr) {
    const ScriptClass& cls = mSteps.mApi.Learn(L, first);
    if (cls.methods.empty()) return;
    // pick % size chooses the method; e.g. pick 1000 with 7 methods gives index 6.
    const std::string& method = cls.methods[pick % cls.methods.size()];
    Trace("kept " + cls.name + ":" + method, mSteps.mDepth);
    PushLibraryFunction("call");
    lua_insert(L, first);
    lua_pushstring(L, method.c_str());
    // The stack is now call, value, method name, then the arguments; PushArguments returns how
    // many it pushed, added to the two fixed ones.
    Call(2 + mSteps.PushArguments(in, false));
    return;
  }
  // Anything else is handed to a global function.
  const std::vector<std::string>& functions = mSteps.mApi.functions;
  if (functions.empty()) return;
  const std::string& function = functions[pick % functions.size()];
  Trace("kept value to " + function, mSteps.mDepth);
  PushLibraryFunction("call_function");
  lua_insert(L, first);
  lua_pushstring(L, function.c_str());
  // Moving the name to first + 1 gives call_function, function name, value, then the arguments.
  lua_insert(L, first + 1);
  Call(2 + mSteps.PushArguments(in, false));
}

void LifeSteps::NumbersThenFrames(StepReader& in) {
  lua_State* L = mSteps.mState;
  const uint8_t recipe = in.Byte();
  switch (recipe % 3) {
    case 0: {
      const int first = lua_gettop(L) + 1;
      const ScriptClass* cls = mSteps.PushObject(in);
      const uint16_t pick = in.Word();
      if (cls == nullptr || cls->methods.empty()) {
        // With no object or no method, the stack is cut back to where it was, dropping the object,
        // and the step still runs its frames.
        lua_settop(L, first - 1);
        break;
      }
      const std::string& method = cls->methods[pick % cls->methods.size()];
      // 1 to 4 numbers; e.g. recipe 12 takes case 0 (12 % 3) and (12 >> 2) % 4 + 1 = 4 numbers.
      const int count = 1 + (recipe >> 2) % 4;
      Trace("numbers to " + cls->name + ":" + method, mSteps.mDepth);
      PushLibraryFunction("call");
      lua_insert(L, first);
      lua_pushstring(L, method.c_str());
      for (int i = 0; i < count; ++i) PushNumber(in);
      Call(2 + count);
      break;
    }
    case 1:
      Trace("numbers to a frame-synchronized composition", mSteps.mDepth);
      PushLibraryFunction("composition");
      lua_pushinteger(L, in.Byte());
      PushKept(in);
      for (int i = 0; i < 6; ++i) PushNumber(in);
      lua_pushinteger(L, in.Byte());
      // Nine arguments: a byte, the kept value, six numbers and a last byte.
      Call(9);
      break;
    default:
      Trace("numbers to a game object with sparkles", mSteps.mDepth);
      PushLibraryFunction("game_object");
      for (int i = 0; i < 6; ++i) PushNumber(in);
      lua_pushinteger(L, in.Byte());
      Call(7);
      break;
  }
  static const int kFrameCounts[] = {4, 16, 48, 96};
  // Over the spot where the recipes put their objects.
  Frames(kFrameCounts[(recipe >> 4) % 4], 500, 400, in);
}

void LifeSteps::Chain(StepReader& in) {
  lua_State* L = mSteps.mState;
  const uint8_t length = in.Byte();
  const uint8_t kind = in.Byte();
  const uint8_t root = in.Byte();
  const uint8_t flags = in.Byte();
  Trace("chain of length choice " + std::to_string(length % 4) + ", kind " + std::to_string(kind % 3),
        mSteps.mDepth);
  PushLibraryFunction("chain");
  // root % 3 chooses the chain's root: nil, a live object or a kept value; only the last two read
  // more input.
  switch (root % 3) {
    case 0: lua_pushnil(L); break;
    case 1: mSteps.PushObject(in); break;
    default: PushKept(in); break;
  }
  lua_pushinteger(L, length);
  lua_pushinteger(L, kind);
  lua_pushinteger(L, flags);
  Call(4);
  // 1 to 3 frames, from (flags >> 2) % 3.
  Frames(1 + (flags >> 2) % 3, 500, 400, in);
}

void LifeSteps::Chunk(StepReader& in) {
  lua_State* L = mSteps.mState;
  const uint8_t source = in.Byte();
  const uint8_t loader = in.Byte();
  const int edits = in.Byte() % 5;
  Trace("chunk " + std::to_string(source % 5) + " with " + std::to_string(edits) + " bytes changed, loader " +
            std::to_string(loader % 6),
        mSteps.mDepth);
  PushLibraryFunction("chunk");
  lua_pushinteger(L, source);
  lua_pushinteger(L, loader);
  // The edits form a flat list of pairs: a 16-bit position in each odd slot and its byte in the
  // next, so 2 edits fill four entries.
  lua_createtable(L, 2 * edits, 0);
  for (int i = 0; i < edits; ++i) {
    lua_pushinteger(L, in.Word());
    lua_rawseti(L, -2, 2 * i + 1);
    lua_pushinteger(L, in.Byte());
    lua_rawseti(L, -2, 2 * i + 2);
  }
  // The scratch file's path is the last argument, for the loaders that read from a file.
  lua_pushstring(L, mSteps.mGame.ScratchFile().c_str());
  Call(4);
}

void LifeSteps::Finalize(StepReader& in) {
  lua_State* L = mSteps.mState;
  const uint8_t how = in.Byte();
  // Bit 0 picks the value and bit 1 the count; e.g. how 3 finalizes a kept value twice.
  const int times = 1 + (how >> 1) % 2;
  Trace("__gc called " + std::to_string(times) + (how % 2 ? " times on a kept value" : " times on an object"),
        mSteps.mDepth);
  PushLibraryFunction("finalize");
  if (how % 2 == 1) {
    PushKept(in);
  } else {
    mSteps.PushObject(in);
    // Kept, so that a later step may call it again.
    Keep(-1);
  }
  lua_pushinteger(L, times);
  Call(2);
}

void LifeSteps::FrameBurst(StepReader& in) {
  static const int kCounts[] = {8, 24, 64};
  const int count = kCounts[in.Byte() % 3];
  // The byte is scaled so the point spans 0..1020 across and 0..765 down.
  const int x = in.Byte() * 4;
  const int y = in.Byte() * 3;
  Frames(count, x, y, in);
}

// KeepingEntry reads this body back from the closure's second upvalue.
void LifeSteps::PushKeepingCallback(const std::string& body) { mSteps.PushStepsClosure(&KeepingEntry, body, 0); }

void LifeSteps::SetKeepingMethod(const char* cls, const char* method, const std::string& body) {
  lua_State* L = mSteps.mState;
  PushLibraryFunction("set_callback");
  lua_pushstring(L, cls);
  lua_pushstring(L, method);
  PushKeepingCallback(body);
  Call(3);
}

void LifeSteps::SetKeepingGlobal(const char* name, const std::string& body) {
  PushKeepingCallback(body);
  // Set as a plain global, replacing whatever that name held.
  lua_setglobal(mSteps.mState, name);
}

void LifeSteps::PushLibraryFunction(const char* name) { mLibrary.Push(mSteps.mState, name); }

// The function under the arguments is counted with them for the protected call.
void LifeSteps::Call(int argCount) { mSteps.ProtectedCall(&InvokeValue, argCount + 1, true); }

void LifeSteps::Keep(int index) {
  lua_State* L = mSteps.mState;
  const int value = lua_absindex(L, index);
  // Nil and absent values are never kept, so they take no slot.
  if (lua_isnoneornil(L, value)) return;
  // The kept table is made on first use and held by a registry reference.
  if (mKept == LUA_NOREF) {
    lua_newtable(L);
    mKept = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  // Slots 1..16 fill in order and then wrap, overwriting the oldest; e.g. with mKeptCount 16 the
  // next value goes to 1 + 16 % 16 = slot 1.
  const int slot = mKeptCount < kMaxKept ? ++mKeptCount : 1 + (mKeptCount++ % kMaxKept);
  lua_rawgeti(L, LUA_REGISTRYINDEX, mKept);
  lua_pushvalue(L, value);
  lua_rawseti(L, -2, slot);
  lua_pop(L, 1);
  mSteps.Keep(value);
}

void LifeSteps::PushKept(StepReader& in) {
  lua_State* L = mSteps.mState;
  const uint8_t pick = in.Byte();
  if (mKeptCount == 0) {
    lua_pushnil(L);
    return;
  }
  const int held = std::min(mKeptCount, kMaxKept);
  // newest is the 0-based slot of the last value kept; pick 0 gets it and larger picks go further
  // back. E.g. mKeptCount 20: held 16, newest 3, pick 5 gives 1 + (3 - 5 + 16) % 16 = slot 15.
  const int newest = (mKeptCount - 1) % kMaxKept;
  lua_rawgeti(L, LUA_REGISTRYINDEX, mKept);
  lua_rawgeti(L, -1, 1 + (newest - pick % held + held) % held);
  lua_remove(L, -2);
}

void LifeSteps::PushNumber(StepReader& in) {
  const uint8_t pick = in.Byte();
  // There are kNumberCount + 1 choices; the last one reads a float from the input.
  const int index = pick % (kNumberCount + 1);
  double value = index == kNumberCount ? in.Float() : kNumbers[index];
  // The table's numbers just past an int's ends stand for the ends too.
  if (index < kNumberCount && (value == 2147483648.0 || value == -2147483649.0)) {
    // These two entries are replaced by NumberAtAnIntsEnd, given their sign and the pick.
    value = NumberAtAnIntsEnd(value > 0, pick);
  }
  lua_pushnumber(mSteps.mState, value);
}

void LifeSteps::Frames(int count, int x, int y, StepReader& in) {
  const int otherX = in.Byte() * 4;
  const int otherY = in.Byte() * 3;
  const uint8_t pattern = in.Byte();
  static const float kTimes[] = {0.016f, 0.0f, 0.1f, 0.5f, 1.0f, 0.001f, 0.033f, 3.0f};
  for (int i = 0; i < count; ++i) {
    FrameInput input;
    // The mouse goes between the two points; clicks on the first when asked.
    input.kind = FrameInput::Move;
    if (pattern & 1) {
      if (i % 4 == 1) input.kind = FrameInput::Press;
      if (i % 4 == 3) input.kind = FrameInput::Release;
    }
    // With bit 0 of the pattern set, each run of four frames is move, press, move, release, and
    // all of them go to the first point; without it, moves alternate between the first point on
    // even frames and the other point on odd ones. The first x is shifted by i % 3.
    const bool first = i % 2 == 0 || input.kind != FrameInput::Move;
    input.x = first ? x + i % 3 : otherX;
    input.y = first ? y : otherY;
    // Bit 1 picks button 1 or 2, and bits 2 to 4 the frame time.
    input.button = 1 + (pattern >> 1) % 2;
    input.seconds = kTimes[(pattern >> 2) % 8];
    mSteps.RunFrame(input);
  }
}

}  // namespace script_fuzz
