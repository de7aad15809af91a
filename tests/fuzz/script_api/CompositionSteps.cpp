/*
 * Decodes one composition step from the fuzz input and turns it into calls on the Lua library
 * CompositionSteps.lua, pushing input bytes as integer arguments and, for some functions, a kept
 * value from LifeSteps. Every call goes through LifeSteps::Call, so what the library returns joins
 * the values LifeSteps keeps. Installing a callback reuses LifeSteps' keeping callbacks, so
 * callbacks set here keep their arguments and run their bodies as nested steps. Build, time and
 * both walks then run frames through ScriptSteps::RunFrame.
 */
#include "tests/fuzz/script_api/CompositionSteps.h"

#include <iterator>
#include <string>

#include <lua.hpp>

#include "tests/fuzz/script_api/LifeSteps.h"
#include "tests/fuzz/script_api/ScriptFuzzGame.h"
#include "tests/fuzz/script_api/ScriptSteps.h"
#include "tests/fuzz/script_api/StepReader.h"

namespace script_fuzz {
namespace {

// The script classes of the fuzzer's screens, and the callbacks the engine
// calls on them while it walks a list of its own.
const char* const kScreenClasses[] = {"CFuzzLevel", "COverlay", "CInventory", "CPanel"};
const char* const kScreenCallbacks[] = {
    "OnDefaultGainFocus",        "OnDefaultLostFocus",         "OnDefaultBeforeDestroy",    "OnDefaultDestroy",
    "OnDefaultObjectMouseEnter", "OnDefaultObjectMouseLeave",  "OnDefaultButtonMouseEnter", "OnDefaultButtonMouseLeave",
};
// Globals the engine calls: the handlers the screen walk's buttons name, and
// what a plain screen calls as the mouse enters or leaves one of its buttons.
const char* const kEngineGlobals[] = {"fuzz_enter", "fuzz_leave", "ScreenButtonMouseEnter", "ScreenButtonMouseLeave"};

}  // namespace

CompositionSteps::CompositionSteps(ScriptSteps& steps, LifeSteps& life)
    : mSteps(steps), mLife(life), mLibrary("tests/fuzz/script_api/CompositionSteps.lua") {}

CompositionSteps::~CompositionSteps() {
  // The library is released only when LiveGameState gives a state; when it gives null, the release
  // is skipped.
  if (lua_State* L = mSteps.LiveGameState()) mLibrary.Release(L);
}

void CompositionSteps::Step(StepReader& in) {
  // The byte modulo 8 chooses the family, e.g. 0xC9 % 8 = 1 gives act; build, time and screen walk
  // each read one more byte for the frames after the call.
  switch (in.Byte() % 8) {
    case 0:
      Call("build", in, 5, true);
      Frames(in);
      break;
    case 1: Call("act", in, 3, true); break;
    case 2: Call("link", in, 4, true); break;
    case 3: Call("chain", in, 3, true); break;
    case 4:
      Call("time", in, 4, false);
      Frames(in);
      break;
    case 5: InstallCallback(in); break;
    case 6:
      Call("screen_walk", in, 3, false);
      Frames(in);
      break;
    case 7: FieldWalk(in); break;
  }
}

void CompositionSteps::Call(const char* function, StepReader& in, int bytes, bool kept) {
  lua_State* L = mSteps.mState;
  Trace(std::string("composition ") + function, mSteps.mDepth);
  mLibrary.Push(L, function);
  // Each argument byte is pushed as an integer 0..255; with kept set, PushKept adds one more
  // value, so build (5 bytes, kept) calls the function with 6 arguments, which is the count passed
  // to mLife.Call.
  for (int i = 0; i < bytes; ++i) lua_pushinteger(L, in.Byte());
  if (kept) mLife.PushKept(in);
  mLife.Call(bytes + (kept ? 1 : 0));
}

void CompositionSteps::InstallCallback(StepReader& in) {
  lua_State* L = mSteps.mState;
  const uint8_t target = in.Byte();
  const uint8_t name = in.Byte();
  // The body is 1 to 32 bytes, the length byte % 32 plus one; e.g. a length byte of 40 gives 9
  // bytes.
  const std::string body = in.Take(1 + in.Byte() % 32);
  // target % 3 chooses the kind, and target >> 2 chooses the class or becomes the end action's
  // first argument; e.g. target 9: 9 % 3 = 0 and (9 >> 2) % 4 = 2, so a CInventory method.
  switch (target % 3) {
    case 0: {
      const char* cls = kScreenClasses[(target >> 2) % std::size(kScreenClasses)];
      const char* method = kScreenCallbacks[name % std::size(kScreenCallbacks)];
      Trace(std::string("acting callback ") + cls + "." + method, mSteps.mDepth);
      mLife.SetKeepingMethod(cls, method, body);
      return;
    }
    case 1: {
      const char* global = kEngineGlobals[name % std::size(kEngineGlobals)];
      Trace(std::string("acting callback ") + global, mSteps.mDepth);
      mLife.SetKeepingGlobal(global, body);
      return;
    }
    default: {
      Trace("acting end action", mSteps.mDepth);
      mLibrary.Push(L, "end_action");
      lua_pushinteger(L, target >> 2);
      mLife.PushKeepingCallback(body);
      lua_pushinteger(L, name);
      // name % 4 gives one of four end names, fuzz_end0 to fuzz_end3; end_action receives four
      // arguments: the index, the callback, the name byte and this string.
      lua_pushfstring(L, "fuzz_end%d", name % 4);
      mLife.Call(4);
    }
  }
}

void CompositionSteps::FieldWalk(StepReader& in) {
  Call("field_walk", in, 3, false);
  Frames(in);
  // walk_end reads one byte; the frames before it let the walk run before its end is applied.
  Call("walk_end", in, 1, false);
  // The sweep of the next frame deletes what the end destroyed.
  Frames(in);
}

void CompositionSteps::Frames(StepReader& in) {
  static const int kCounts[] = {0, 1, 3, 12};
  static const float kTimes[] = {0.016f, 0.1f, 0.5f, 0.001f};
  const uint8_t pattern = in.Byte();
  FrameInput input;
  // (pattern >> 2) % 4 picks the frame time and pattern % 4 the count; e.g. pattern 7 runs 12
  // frames of 0.1 s, and pattern 0 runs none.
  input.seconds = kTimes[(pattern >> 2) % 4];
  for (int i = 0; i < kCounts[pattern % 4]; ++i) mSteps.RunFrame(input);
}

}  // namespace script_fuzz
