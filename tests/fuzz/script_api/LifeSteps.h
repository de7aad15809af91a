#pragma once
// The script fuzzer's steps at the edges of the engine's own lifetimes: what
// scripts do while objects are destroyed, with the engine's lists of
// entities, with values the engine hands them, with numbers that per-frame
// code meets, and with the loaders and finalizers of the Lua library. One
// opcode family of ScriptSteps; the next byte chooses, by its value % 8:
//   0 keeping callback  target name body
//        an engine callback (a method of a screen's script class, a global
//        the engine calls by name, or an end action of a sequence or video)
//        whose function keeps every argument it gets, the screen of a
//        screen's script object among them, then runs its body as steps
//   1 screen  action which flags      a screen made (shown, current, attached),
//        made current, focused, unfocused, closed, destroyed, finished; the
//        level left as the game leaves it, a hint asked for, a part of the
//        level moved or taken off, a level loaded, the play field's objects
//        walked while finalizers add objects; on a screen chosen among the
//        current one, the level and its parts, the screens made and kept values
//   2 use kept  pick method args      a method of a kept value (a screen,
//        a list the engine handed over...), long after its callback returned
//   3 numbers  recipe numbers... frames   numbers at the edges of their range
//        (NaN, infinities, huge) given to a method of a live object, to a
//        frame-synchronized composition or to a game object with sparkles,
//        then frames with the mouse over them
//   4 chain  length kind root flags   entities attached each to the one before,
//        up to a hundred thousand deep (one step, a loop in Lua), maybe a cycle
//   5 chunk  source loader edits...   string.dump'd code with bytes changed,
//        handed to load, loadstring, loadfile or dofile
//   6 finalize  pick times            a bound value's __gc called by hand,
//        once or twice (and maybe again on a later step)
//   7 frames  count path              many frames, the mouse moving through them
// The values kept (what keeping callbacks get, what these steps return)
// live in a list of their own, the newest sixteen; bound objects among them
// join the live objects of the other steps as well.
#include <string>

#include "tests/fuzz/script_api/ScriptLibrary.h"

struct lua_State;

namespace script_fuzz {

class ScriptSteps;
class StepReader;

class LifeSteps {
 public:
  explicit LifeSteps(ScriptSteps& steps);
  ~LifeSteps();

  void Step(StepReader& in);
  // Keeps the value at `index` in the kept list, and a bound one among the
  // live objects as well.
  void Keep(int index);

  // What the other step families share with these:
  // Pushes a keeping callback (step 0) whose body is `body`.
  void PushKeepingCallback(const std::string& body);
  // Sets one as the method `method` of the screens' script class `cls`, or
  // as the global `name`.
  void SetKeepingMethod(const char* cls, const char* method, const std::string& body);
  void SetKeepingGlobal(const char* name, const std::string& body);
  // Calls the function below `argCount` values as the steps call anything;
  // what it returns is kept.
  void Call(int argCount);
  // Pushes a kept value chosen by the next byte; nil when none is kept.
  void PushKept(StepReader& in);

  LifeSteps(const LifeSteps&) = delete;
  LifeSteps& operator=(const LifeSteps&) = delete;

 private:
  // A keeping callback's entry: keeps its arguments, then runs its body.
  static int KeepingEntry(lua_State* L);

  void InstallCallback(StepReader& in);
  void ScreenAction(StepReader& in);
  void UseKept(StepReader& in);
  void NumbersThenFrames(StepReader& in);
  void Chain(StepReader& in);
  void Chunk(StepReader& in);
  void Finalize(StepReader& in);
  void FrameBurst(StepReader& in);

  // Pushes the library's function `name`.
  void PushLibraryFunction(const char* name);
  void PushNumber(StepReader& in);
  // `count` frames, the mouse going between (x, y) and decoded points.
  void Frames(int count, int x, int y, StepReader& in);

  ScriptSteps& mSteps;
  ScriptLibrary mLibrary;
  int mKept;     // registry reference: the kept values, an array
  int mKeptCount = 0;
};

}  // namespace script_fuzz
