#pragma once
// Decodes a fuzzer input into script steps and runs them on a started game.
//
// An input is a sequence of steps, each an opcode byte and its operands:
//   0 make   factory             an object through one of kFactories
//   1 call   object method args  a method of a live object
//   2 call   function args       a global function
//   3 prop   object name [value] a property read, or written when a value follows
//   4 shape  object method args  a method that destroys, attaches, detaches,
//                                re-parents or removes, with objects as arguments
//   5 frames count (input)...    one to four frames, each with a mouse or key event
//   6 set    slot length body    fuzz_cb<slot> becomes a function whose body is
//                                the next `length` bytes, run as steps when called
//   7 collect                    a full garbage collection
// Arguments are a count and then values from a palette (nil, booleans,
// numbers at the edges, long strings, resource names, live and destroyed
// objects, functions). Every call is a protected call with the engine's own
// message handler, so a script error is logged and the input goes on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/script_api/ScriptApiMap.h"

struct lua_State;

namespace script_fuzz {

class ScriptFuzzGame;

// Which call makes an object of which class, with arguments that work.
struct Factory {
  const char* name;
  const char* expression;  // a Lua expression giving the object
};
extern const std::vector<Factory> kFactories;

class ScriptSteps {
 public:
  ScriptSteps(ScriptFuzzGame& game, ScriptApiMap& api);
  ~ScriptSteps();

  void Run(const uint8_t* data, size_t size);
  // From here on callbacks still run their steps, but no frame runs.
  void StopFrames() { mFramesAllowed = false; }

  ScriptSteps(const ScriptSteps&) = delete;
  ScriptSteps& operator=(const ScriptSteps&) = delete;

 private:
  class Reader;
  // A callback function's entry: runs its body's steps one level deeper.
  static int CallbackEntry(lua_State* L);

  void RunSteps(Reader& in);
  void Step(Reader& in);
  void Make(Reader& in);
  void CallMethod(Reader& in, bool structural);
  void CallFunction(Reader& in);
  void Property(Reader& in);
  void Frames(Reader& in);
  void SetCallback(Reader& in);

  // Pushes the object chosen by the next byte; nil when there is none.
  // Returns its class (null for nil or an object of no known class).
  const ScriptClass* PushObject(Reader& in);
  void PushValue(Reader& in);
  int PushArguments(Reader& in, bool objectsFirst);
  // Calls `function` with the values above it under the engine's message
  // handler; every bound object among the results joins the live objects.
  void ProtectedCall(int (*function)(lua_State*), int argCount);
  void Keep(int index);
  void KeepDestroyed(int index);

  ScriptFuzzGame& mGame;
  ScriptApiMap& mApi;
  lua_State* mState;
  int mObjects;    // registry reference: the live objects, an array
  int mDestroyed;  // registry reference: objects a step destroyed
  int mLongString;
  static constexpr int kMaxObjects = 48;  // the newest live objects kept
  // The class of each live object, by its place in the array.
  const ScriptClass* mObjectClasses[kMaxObjects] = {};
  int mObjectCount = 0;
  int mDestroyedCount = 0;
  int mStepsLeft;
  int mDepth = 0;  // callbacks running inside one another
  bool mFramesAllowed = true;
};

}  // namespace script_fuzz
