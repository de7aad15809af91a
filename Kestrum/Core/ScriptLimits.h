#pragma once
// Limits on the calls from the engine into the scripts, so that a faulty
// script cannot take the game with it:
// - a time budget: a call that runs longer is ended as a script error
//   ("script ran too long: <name of the call>"), and the game goes on; the
//   time the call waits for the player in a system box (port/os/OutsideWait.h)
//   is not counted, while the time its saves take on the disk is, so that a
//   script that saves for ever ends like any endless loop. The hook ends the
//   call at the first instruction, or the first return into the script, once
//   it must end: a loop of slow native calls ends there, before the watchdog
//   would end the game;
// - a request to end the game (port/os/Termination.h) that comes during a
//   call ends the call the same way once it has had a moment to finish;
// - a cap on the scripts' heap: past it, what a call allocates fails, which
//   the scripts see as Lua's "not enough memory" error, and the engine keeps
//   the memory it needs. The engine's own pushes between calls always get
//   their memory, as an error there would end the process.
// The script host times every call it makes; code that calls Lua itself
// wraps its lua_pcall in a ScriptLimits::Call. Where the hook cannot end a
// call (one long native function, a finalizer), ScriptWatchdog ends the game.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

struct lua_State;

namespace Kestrum {

class ScriptLimits {
 public:
  static constexpr double kDefaultTimeBudget = 30.0;
  static constexpr std::size_t kDefaultMemoryLimitMb = 256;

  // Seconds one call may run (natives it calls included); 0 or less: no
  // budget. The game reads it from app.ini.
  static void SetTimeBudget(double seconds);
  static double TimeBudget();
  // Bytes the scripts' heap may reach while a call runs; 0: no cap.
  static void SetMemoryLimit(std::size_t bytes);
  static std::size_t MemoryLimit();
  // Seconds a call may go on after a request to end the game came.
  static void SetTerminationGrace(double seconds);

  // Where the script stood when the last call was ended by these limits:
  // its traceback, when `message` is that call's error (or ends with it, as
  // a coroutine passes it on); empty otherwise. A chunk's error is reported
  // after the chunk has unwound, when the stack no longer tells.
  static std::string StopTraceback(const std::string& message);

  // The allocator of the script host's state; `heapInUse` points at the
  // state's count of bytes in use.
  static void* Allocate(void* heapInUse, void* block, std::size_t oldSize, std::size_t newSize);
  // Installs the hook that ends calls past their budget, and forgets the
  // state again before it is closed.
  static void Watch(lua_State* L);
  static void Forget(lua_State* L);

  // Changes whenever a call begins or ends, nested calls too: engine code
  // that keeps what a script may change compares it to tell whether a script
  // has run since.
  static std::uint64_t CallMark();

  // One call from the engine into Lua, for as long as it lives. The
  // outermost one is timed and named; calls it makes through natives are
  // part of it.
  class Call {
   public:
    explicit Call(const std::string& name);
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
  };

  // A call that waits for the developer (the console's prompt): the wait
  // does not count, and calls made meanwhile are outermost calls of their
  // own.
  class Pause {
   public:
    Pause();
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

   private:
    int mDepth;
    std::chrono::steady_clock::time_point mStart;
    std::chrono::steady_clock::time_point mPausedAt;
    const std::string* mName;
    unsigned mTerminationsBefore;
  };
};

}  // namespace Kestrum
