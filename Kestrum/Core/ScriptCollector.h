#pragma once
// When Lua's garbage collector may run. A collector step runs finalizers
// (the __gc of a script's table, the __finalize of a script class), and Lua
// raises a finalizer's error from whatever allocation made the step. Raised
// from the engine's own work on the state (pushing a call's name and
// arguments, setting a global, registering a binding) it would meet no
// protected call and end the process. So the collector stands still while
// the engine works on the state, and runs only while the scripts run in a
// protected call the engine made: a finalizer's error is then an error of
// that call, reported like any other.
//
// A script's own collectgarbage("stop") and ("restart") hold for the
// scripts' time as before. While the script host closes, the collector
// stands still: only the close collects (Kestrum/Core/ScriptClosing.h).
struct lua_State;

namespace Kestrum {

class ScriptCollector {
 public:
  // A new state: the collector stands still until the first call.
  static void Start(lua_State* L);

  // Engine work on the state: the collector stands still meanwhile, also
  // when the work is done inside a native that a script called.
  class Still {
   public:
    explicit Still(lua_State* L);
    ~Still();
    Still(const Still&) = delete;
    Still& operator=(const Still&) = delete;

   private:
    lua_State* mState;
    bool mScriptsBefore;
  };

  // Whether the scripts run now (the innermost scope is a call), rather
  // than the engine working on the state.
  static bool IsScriptsTime();

  // A protected call into the scripts: the collector runs meanwhile, unless
  // the scripts stopped it.
  class Running {
   public:
    explicit Running(lua_State* L);
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

   private:
    lua_State* mState;
    bool mScriptsBefore;
  };
};

}  // namespace Kestrum
