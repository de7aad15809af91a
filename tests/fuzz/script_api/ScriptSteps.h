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
// An opcode byte from 0xE0 up is one of the steps at the edges of the
// reference rule, by (byte - 0xE0) % 5:
//   0 coroutine new parts... resumes | resume slot
//                                a step list run inside a coroutine that
//                                yields after each part; resumed now, kept to
//                                be resumed by a later step, or dropped to be
//                                collected
//   1 subclass slot base init final  a Lua class derived from a bound class:
//                                its __init calls the base's with a decoded
//                                self and arguments, its __finalize runs
//                                steps; then one is made
//   2 finalizer body             a table whose __gc runs steps (and may fail),
//                                dropped or held for a while
//   3 init class self args       Class.__init called by hand
//   4 collectgarbage option      Lua's collectgarbage, called as a script does
// An opcode byte of 0x47 and up whose low three bits are 7 (all but the
// first eight collect steps) is one of the steps at the edges of the
// engine's own lifetimes: see LifeSteps.h; from 0xC0 up, one of the steps on
// compositions: see CompositionSteps.h.
// Each finalizer's and coroutine's steps come out of the same step budget as
// the input's own, so no input runs for ever, whatever it makes. The game's
// end has a budget of its own for the callbacks it calls.
// Arguments are a count (up to five, or six to nine from 0xF8) and then
// values from a palette (nil, booleans, numbers at the edges, long strings,
// resource names, live and destroyed objects, functions). Every call is a protected call with the engine's own
// message handler, so a script error is logged and the input goes on.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/fuzz/script_api/ScriptApiMap.h"
#include "tests/fuzz/script_api/StepReader.h"

struct lua_State;
typedef int (*lua_CFunction)(lua_State* L);

namespace script_fuzz {

class CompositionSteps;
class LifeSteps;
class ScriptFuzzGame;
struct FrameInput;

// Which call makes an object of which class, with arguments that work.
struct Factory {
  const char* name;
  const char* expression;  // a Lua expression giving the object
  bool makesEntity;        // a new entity, rather than another engine object
};
extern const std::vector<Factory> kFactories;

// A number just past an int's highest value (or its lowest); the bits of a
// choice above its palette index make it the int's end itself, or a 64-bit
// integer's.
double NumberAtAnIntsEnd(bool high, uint8_t bits);

class ScriptSteps {
 public:
  ScriptSteps(ScriptFuzzGame& game, ScriptApiMap& api);
  ~ScriptSteps();

  void Run(const uint8_t* data, size_t size);
  // The game ends from here on: callbacks still run their steps, out of a
  // budget of their own, but no frame runs. Entities the steps make while it
  // ends are counted: a game's end that makes them as fast as it deletes
  // them would never end, which the step budget would hide, so past a bound
  // that is reported as a fault (abort).
  void GameEnds();
  // The game's state while it lives (the game usually ended before the
  // steps go), for letting go what the steps keep in it; null after.
  lua_State* LiveGameState() const;

  ScriptSteps(const ScriptSteps&) = delete;
  ScriptSteps& operator=(const ScriptSteps&) = delete;

 private:
  friend class CompositionSteps;
  friend class LifeSteps;
  using Reader = StepReader;
  // A callback function's entry: runs its body's steps one level deeper.
  static int CallbackEntry(lua_State* L);
  // A finalizer's entry: runs its body's steps like a callback, then raises
  // an error when its third upvalue is true.
  static int FinalizerEntry(lua_State* L);
  // A coroutine part's entry: runs the steps of the text it is given.
  static int CoroutinePartEntry(lua_State* L);
  // A Lua subclass's __init: calls the base class's __init with the self and
  // arguments its body decodes.
  static int SubclassInitEntry(lua_State* L);
  // The ScriptSteps of the closure being called, or null when its state is
  // not the game's (a closure left from an earlier game).
  static ScriptSteps* Owner(lua_State* L);
  // Runs steps decoded from `body` on the thread `L` (a coroutine's, or the
  // thread a finalizer runs on), one level deeper.
  void RunNested(lua_State* L, const char* body, size_t size);

  void RunSteps(Reader& in);
  void Step(Reader& in);
  void Make(Reader& in);
  void CallMethod(Reader& in, bool structural);
  void CallFunction(Reader& in);
  void Property(Reader& in);
  void Frames(Reader& in);
  // One frame, when frames may run here (only from the top of the steps).
  void RunFrame(const FrameInput& input);
  // An entity a step made: counted while the game ends.
  void NoteMade();
  void SetCallback(Reader& in);
  void EdgeStep(Reader& in, uint8_t kind);
  void Coroutine(Reader& in);
  void Subclass(Reader& in);
  void FinalizedTable(Reader& in);
  void HandCalledInit(Reader& in);
  void CollectGarbage(Reader& in);
  // A bound class to derive from or to construct by hand.
  const std::string& PickClass(Reader& in);
  // Pushes a closure of `entry` over this and `body`.
  void PushStepsClosure(lua_CFunction entry, const std::string& body, int extraUpvalues);

  // Pushes the object chosen by the next byte; nil when there is none.
  // Returns its class (null for nil or an object of no known class).
  const ScriptClass* PushObject(Reader& in);
  // The same among the live objects whose class has `method`.
  const ScriptClass* PushObjectWith(const std::string& method, Reader& in);
  void PushValue(Reader& in);
  int PushArguments(Reader& in, bool objectsFirst);
  // Calls `function` with the values above it under the engine's message
  // handler; every bound object among the results joins the live objects.
  // `asScript`: Lua code of the fuzzer's own, run from the top as the engine
  // runs a script, whose every result is kept (LifeSteps).
  void ProtectedCall(int (*function)(lua_State*), int argCount, bool asScript = false);
  void Keep(int index);
  void KeepDestroyed(int index);
  // While it lives the collector runs only inside the calls the steps make
  // (ProtectedCall, frames): a finalizer that fails then fails inside a
  // protected call, never in the fuzzer's own pushes.
  class CollectorHold;

  ScriptFuzzGame& mGame;
  ScriptApiMap& mApi;
  lua_State* mState;
  int mObjects;    // registry reference: the live objects, an array
  int mDestroyed;  // registry reference: objects a step destroyed
  int mLongString;
  int mCoroutines;  // registry reference: coroutines kept to be resumed
  int mHeld;        // registry reference: tables with finalizers held a while
  int mCoroutineMaker;  // registry reference: makes a coroutine of parts
  int mCoroutineCount = 0;
  int mHeldCount = 0;
  lua_State* mMainState;
  bool mCollectorHeld = false;
  static constexpr int kMaxObjects = 48;  // the newest live objects kept
  static constexpr int kMaxDepth = 3;     // callbacks inside one another
  // The class of each live object, by its place in the array.
  const ScriptClass* mObjectClasses[kMaxObjects] = {};
  int mObjectCount = 0;
  int mDestroyedCount = 0;
  int mStepsLeft;
  int mDepth = 0;  // callbacks running inside one another
  bool mFramesAllowed = true;
  bool mEnding = false;
  int mMadeWhileEnding = 0;
  std::unique_ptr<LifeSteps> mLife;
  std::unique_ptr<CompositionSteps> mCompositions;
};

// SCRIPT_FUZZ_TRACE=1 writes every step to stderr, and the first line of
// each script error a step met, for reading a finding.
bool Tracing();
void Trace(const std::string& text, int depth);

}  // namespace script_fuzz
