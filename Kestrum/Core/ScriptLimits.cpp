#include "Kestrum/Core/ScriptLimits.h"

#include <time.h>

#include <algorithm>
#include <cstdlib>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "Kestrum/Core/ScriptCollector.h"
#include "Kestrum/Core/ScriptWatchdog.h"
#include "port/os/OutsideWait.h"
#include "port/os/Termination.h"

namespace Kestrum {

namespace {

using Clock = std::chrono::steady_clock;

// The hook looks at the clock once per this many instructions: often enough
// to end a loop within a millisecond, seldom enough to cost nothing.
constexpr int kHookInstructions = 10000;
// And at every return of a function: a loop that calls a slow native
// function (a save on a slow disk, a wait for a program) runs few
// instructions, and their count would come long after the budget's end, and
// after the watchdog's end of the game, which saves nothing. The first
// return into the script once the call must end ends it.
constexpr int kHookEvents = LUA_MASKCOUNT | LUA_MASKRET;
// The longest name of a call in an error message (a chunk of code run by
// DoString is named by its text).
constexpr std::size_t kNameShown = 60;

double gBudgetSeconds = ScriptLimits::kDefaultTimeBudget;
std::size_t gMemoryLimit = ScriptLimits::kDefaultMemoryLimitMb << 20;
double gGraceSeconds = 2.0;

// The outermost call running now. Its time is the calling thread's own: the
// player answering a box is not the script's (the disk taking a save is).
struct OutermostCall {
  int depth = 0;
  Clock::time_point start;  // in the thread's own time
  const std::string* name = nullptr;
  unsigned terminationsBefore = 0;
  bool terminationNoticed = false;
  Clock::time_point terminationNoticedAt;
  // Nothing can make the call end before this moment, in the time of the
  // world outside (its own time runs no faster), unless a request to end
  // comes: the requests counted then.
  Clock::time_point nothingDueBefore;
  unsigned requestsSeen = 0;
};
OutermostCall gCall;
std::uint64_t gCallMark = 0;
// The state the hook watches; its coroutines share the hook.
lua_State* gMainState = nullptr;
// The error of the last call the hook ended, and the traceback from where
// the script stood then.
std::string gStopMessage;
std::string gStopTraceback;

double SecondsSince(Clock::time_point then, Clock::time_point now) {
  return std::chrono::duration<double>(now - then).count();
}

// Seconds as the clock's duration; a budget or a grace longer than a day is
// as good as none.
Clock::duration Span(double seconds) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::min(seconds, 86400.0)));
}

Clock::time_point OwnTimeNow() { return port::os::CurrentThreadWaits().OwnTime(Clock::now()); }

// The steady clock as of the system's last tick (a millisecond or a few
// behind it), read at a fraction of the cost: the steady clock is the
// system's monotonic clock, of which this is the coarse reading.
Clock::time_point CoarseNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(now.tv_sec) +
                                                                        std::chrono::nanoseconds(now.tv_nsec)));
}

// Whether the running call surely has no reason to end yet; cheap enough for
// every return of a function.
bool NothingDue() {
  return CoarseNow() < gCall.nothingDueBefore && port::os::TerminationRequests() == gCall.requestsSeen;
}

std::string ShownName() {
  if (gCall.name == nullptr) return std::string();
  std::string name = gCall.name->substr(0, gCall.name->find('\n'));
  if (name.size() > kNameShown) name = name.substr(0, kNameShown) + "...";
  return name;
}

// Why the running call must end now, or null; then also the moment before
// which it surely need not.
const char* ReasonToEnd() {
  const Clock::time_point now = Clock::now();
  gCall.nothingDueBefore = Clock::time_point::max();
  if (gBudgetSeconds > 0.0) {
    const double left = gBudgetSeconds - SecondsSince(gCall.start, port::os::CurrentThreadWaits().OwnTime(now));
    if (left < 0.0) return "script ran too long: ";
    gCall.nothingDueBefore = now + Span(left);
  }
  // A request to end is served in the time of the world outside.
  gCall.requestsSeen = port::os::TerminationRequests();
  if (gCall.requestsSeen == gCall.terminationsBefore) return nullptr;
  if (!gCall.terminationNoticed) {
    gCall.terminationNoticed = true;
    gCall.terminationNoticedAt = now;
  }
  if (SecondsSince(gCall.terminationNoticedAt, now) >= gGraceSeconds) return "script stopped, the game is ending: ";
  gCall.nothingDueBefore = std::min(gCall.nothingDueBefore, gCall.terminationNoticedAt + Span(gGraceSeconds));
  return nullptr;
}

void LookEvery(lua_State* L, int instructions);

// Raises the error in the running Lua function. From then on the hook looks
// at every instruction until the call has returned, so that a script which
// catches the error (in a pcall, a coroutine) meets it again at once. At a
// function's return, which may lead back into a native function, it only
// looks at the next instruction.
void Hook(lua_State* L, lua_Debug* event) {
  if (event->event == LUA_HOOKRET) {
    if (gCall.depth > 0 && !NothingDue() && ReasonToEnd() != nullptr) LookEvery(L, 1);
    return;
  }
  const char* reason = gCall.depth > 0 ? ReasonToEnd() : nullptr;
  if (reason == nullptr) {
    if (lua_gethookcount(L) != kHookInstructions) LookEvery(L, kHookInstructions);
    return;
  }
  LookEvery(L, 1);
  // Coroutines made from now on take the main thread's setting.
  if (gMainState != nullptr && gMainState != L) LookEvery(gMainState, 1);
  luaL_where(L, 0);
  lua_pushstring(L, reason);
  {
    // Gone before lua_error jumps past this frame.
    const std::string name = ShownName();
    lua_pushlstring(L, name.data(), name.size());
  }
  lua_concat(L, 3);
  gStopMessage = lua_tostring(L, -1);
  luaL_traceback(L, L, gStopMessage.c_str(), 0);
  gStopTraceback = lua_tostring(L, -1);
  lua_pop(L, 1);
  lua_error(L);
}

void LookEvery(lua_State* L, int instructions) { lua_sethook(L, &Hook, kHookEvents, instructions); }

}  // namespace

void ScriptLimits::SetTimeBudget(double seconds) { gBudgetSeconds = seconds; }
double ScriptLimits::TimeBudget() { return gBudgetSeconds; }
void ScriptLimits::SetMemoryLimit(std::size_t bytes) { gMemoryLimit = bytes; }
std::size_t ScriptLimits::MemoryLimit() { return gMemoryLimit; }
void ScriptLimits::SetTerminationGrace(double seconds) { gGraceSeconds = seconds; }

std::string ScriptLimits::StopTraceback(const std::string& message) {
  const bool stopped = !gStopMessage.empty() && message.size() >= gStopMessage.size() &&
                       message.compare(message.size() - gStopMessage.size(), gStopMessage.size(), gStopMessage) == 0;
  return stopped ? gStopTraceback : std::string();
}

void* ScriptLimits::Allocate(void* heapInUse, void* block, std::size_t oldSize, std::size_t newSize) {
  std::size_t& inUse = *static_cast<std::size_t*>(heapInUse);
  // Without a block, Lua passes the kind of object in oldSize.
  const std::size_t old = block != nullptr ? oldSize : 0;
  if (newSize == 0) {
    std::free(block);
    inUse -= old;
    return nullptr;
  }
  // Lua collects its garbage and asks once more before it raises its error.
  // The limit binds what the scripts allocate while they run: the engine's
  // own work on the state (pushing a call's name and its arguments, setting
  // a global) is never refused, as Lua's error would jump through the
  // engine's frames and skip what they must undo.
  if (newSize > old && ScriptCollector::IsScriptsTime() && gMemoryLimit > 0 && inUse - old + newSize > gMemoryLimit) {
    return nullptr;
  }
  void* grown = std::realloc(block, newSize);
  if (grown != nullptr) inUse = inUse - old + newSize;
  return grown;
}

void ScriptLimits::Watch(lua_State* L) {
  gMainState = L;
  LookEvery(L, kHookInstructions);
}

void ScriptLimits::Forget(lua_State* L) {
  if (gMainState == L) gMainState = nullptr;
}

std::uint64_t ScriptLimits::CallMark() { return gCallMark; }

ScriptLimits::Call::Call(const std::string& name) {
  ++gCallMark;
  if (gCall.depth++ > 0) return;
  gStopMessage.clear();
  gStopTraceback.clear();
  gCall.start = OwnTimeNow();
  gCall.name = &name;
  gCall.terminationsBefore = port::os::TerminationRequests();
  gCall.terminationNoticed = false;
  gCall.nothingDueBefore = Clock::time_point::min();  // the first return looks
  ScriptWatchdog::WatchCall(&name, &port::os::CurrentThreadWaits(), gCall.start, gBudgetSeconds);
}

ScriptLimits::Call::~Call() {
  ++gCallMark;
  if (--gCall.depth > 0) return;
  gCall.name = nullptr;
  ScriptWatchdog::ForgetCall();
  if (gMainState != nullptr && lua_gethookcount(gMainState) != kHookInstructions) {
    LookEvery(gMainState, kHookInstructions);
  }
}

ScriptLimits::Pause::Pause()
    : mDepth(gCall.depth),
      mStart(gCall.start),
      mPausedAt(OwnTimeNow()),
      mName(gCall.name),
      mTerminationsBefore(gCall.terminationsBefore) {
  gCall.depth = 0;
  gCall.name = nullptr;
  ScriptWatchdog::ForgetCall();
}

ScriptLimits::Pause::~Pause() {
  gCall.depth = mDepth;
  gCall.start = mStart + (OwnTimeNow() - mPausedAt);
  gCall.name = mName;
  gCall.terminationsBefore = mTerminationsBefore;
  gCall.terminationNoticed = false;
  gCall.nothingDueBefore = Clock::time_point::min();
  if (mDepth > 0) ScriptWatchdog::WatchCall(mName, &port::os::CurrentThreadWaits(), gCall.start, gBudgetSeconds);
}

}  // namespace Kestrum
