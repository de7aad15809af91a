#include "Kestrum/Core/ScriptWatchdog.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>

#include "platform/GameLog.h"
#include "port/os/OutsideWait.h"
#include "port/os/Termination.h"

namespace Kestrum {

namespace {

using Clock = ScriptWatchdog::Clock;

// How often the watchdog looks: a stuck call ends this much past its time.
constexpr auto kLookEvery = std::chrono::milliseconds(20);
// How long the watchdog waits for the game log; the main thread, stuck
// somewhere, might hold it for good.
constexpr auto kLogWait = std::chrono::milliseconds(500);
// The longest name of a call in the row (a chunk run by DoString is named by
// its text).
constexpr std::size_t kNameShown = 60;

std::atomic<double> gGraceSeconds{ScriptWatchdog::kDefaultGrace};

// Where a call or the end begins, in the time of the world outside and in
// the own time of the thread whose waits `waits` are.
struct RunningCall {
  const std::string* name = nullptr;
  const port::os::ThreadWaits* waits = nullptr;
  Clock::time_point began;
  Clock::time_point start;
  double budget = 0.0;
};
struct GameEnd {
  const port::os::ThreadWaits* waits = nullptr;  // null: the end has not begun
  Clock::time_point began;
  Clock::time_point start;
};
std::mutex gCallMutex;
RunningCall gCall;
GameEnd gEnd;
// When the game's loop began; none while it starts.
std::optional<Clock::time_point> gRunsSince;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string ShownName(const std::string& name) {
  std::string shown = name.substr(0, name.find('\n'));
  if (shown.size() > kNameShown) shown = shown.substr(0, kNameShown) + "...";
  return shown;
}

// Without the exit handlers: they would wait for the stuck thread or run
// the scripts once more. The row is written by a thread of its own and
// waited for a while only: the stuck thread may hold the log's folder (a
// save beside it on a disk that does not answer), or the disk may hang the
// row's own write.
[[noreturn]] void EndProcess(const std::string& text) {
  std::fprintf(stderr, "Error: %s\n", text.c_str());
  auto written = std::make_shared<std::promise<void>>();
  std::future<void> done = written->get_future();
  std::thread([text, written] {
    GameLog::Instance().TryError(text, kLogWait);
    written->set_value();
  }).detach();
  done.wait_for(2 * kLogWait);
  _exit(1);
}

}  // namespace

// A new watchdog watches a game whose end has not begun.
ScriptWatchdog::ScriptWatchdog() : mRequestsBefore(port::os::TerminationRequests()) {
  {
    std::lock_guard<std::mutex> lock(gCallMutex);
    gEnd = GameEnd();
    gRunsSince.reset();
  }
  mThread = std::thread([this] { Run(); });
}

ScriptWatchdog::~ScriptWatchdog() {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mStop = true;
  }
  mWake.notify_all();
  mThread.join();
}

void ScriptWatchdog::SetGrace(double seconds) { gGraceSeconds.store(seconds > 0.0 ? seconds : 0.0); }
double ScriptWatchdog::Grace() { return gGraceSeconds.load(); }

void ScriptWatchdog::WatchCall(const std::string* name, const port::os::ThreadWaits* waits, Clock::time_point start,
                               double budget) {
  const Clock::time_point now = Clock::now();
  std::lock_guard<std::mutex> lock(gCallMutex);
  gCall = RunningCall{name, waits, now, start, budget};
}

void ScriptWatchdog::ForgetCall() {
  std::lock_guard<std::mutex> lock(gCallMutex);
  gCall = RunningCall();
}

void ScriptWatchdog::GameRuns() {
  const Clock::time_point now = Clock::now();
  std::lock_guard<std::mutex> lock(gCallMutex);
  if (!gRunsSince) gRunsSince = now;
}

void ScriptWatchdog::EndBegins() {
  const port::os::ThreadWaits& waits = port::os::CurrentThreadWaits();
  const Clock::time_point now = Clock::now();
  std::lock_guard<std::mutex> lock(gCallMutex);
  gEnd = GameEnd{&waits, now, waits.OwnTime(now)};
}

void ScriptWatchdog::Run() {
  std::optional<Clock::time_point> requestCame;
  std::unique_lock<std::mutex> lock(mMutex);
  while (!mWake.wait_for(lock, kLookEvery, [this] { return mStop; })) {
    const Clock::time_point now = Clock::now();
    const double grace = gGraceSeconds.load();
    if (!requestCame && port::os::TerminationRequests() > mRequestsBefore) requestCame = now;

    // Held until the end, so the call's name stays valid.
    std::lock_guard<std::mutex> callLock(gCallMutex);
    const bool running = gCall.name != nullptr;
    if (running && gCall.budget > 0.0 && Seconds(gCall.waits->OwnTime(now) - gCall.start) > gCall.budget + grace) {
      EndProcess("script ran too long and cannot be stopped: " + ShownName(*gCall.name) + " (time budget " +
                 Number(gCall.budget) + " s, grace " + Number(grace) + " s); the game ends");
    }
    const auto notEnded = [&](const char* since) {
      EndProcess("the game did not end within " + Number(grace) + " s of " + since +
                 (running ? ": " + ShownName(*gCall.name) + " runs on" : std::string()) + "; the game ends");
    };
    // A request is served a grace after it came, or after the game could
    // first serve it: while the game starts, only a call or the end it
    // runs can. A box counts here, as a request takes the box away.
    const bool ending = gEnd.waits != nullptr;
    Clock::time_point servable = Clock::time_point::max();
    if (gRunsSince) servable = *gRunsSince;
    if (running) servable = std::min(servable, gCall.began);
    if (ending) servable = std::min(servable, gEnd.began);
    if (requestCame && servable != Clock::time_point::max() &&
        Seconds(now - std::max(*requestCame, servable)) >= grace) {
      notEnded("the request to end");
    }
    // Each call of an end may be short, and the end still run for good.
    if (ending && Seconds(gEnd.waits->OwnTime(now) - gEnd.start) >= grace) notEnded("its end beginning");
  }
}

}  // namespace Kestrum
