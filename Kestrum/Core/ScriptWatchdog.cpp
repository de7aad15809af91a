#include "Kestrum/Core/ScriptWatchdog.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>

#include "platform/GameLog.h"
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

struct RunningCall {
  const std::string* name = nullptr;
  Clock::time_point start;
  double budget = 0.0;
};
std::mutex gCallMutex;
RunningCall gCall;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string ShownName(const std::string& name) {
  std::string shown = name.substr(0, name.find('\n'));
  if (shown.size() > kNameShown) shown = shown.substr(0, kNameShown) + "...";
  std::string escaped;
  for (char c : shown) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// Without the exit handlers: they would wait for the stuck thread or run
// the scripts once more.
[[noreturn]] void EndProcess(const std::string& text) {
  std::fprintf(stderr, "Error: %s\n", text.c_str());
  GameLog::Instance().TryError(text, kLogWait);
  _exit(1);
}

}  // namespace

ScriptWatchdog::ScriptWatchdog() : mRequestsBefore(port::os::TerminationRequests()), mThread([this] { Run(); }) {}

ScriptWatchdog::~ScriptWatchdog() {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mStop = true;
  }
  mWake.notify_all();
  mThread.join();
}

void ScriptWatchdog::SetGrace(double seconds) { gGraceSeconds.store(seconds > 0.0 ? seconds : 0.0); }

void ScriptWatchdog::WatchCall(const std::string* name, Clock::time_point start, double budget) {
  std::lock_guard<std::mutex> lock(gCallMutex);
  gCall = RunningCall{name, start, budget};
}

void ScriptWatchdog::ForgetCall() {
  std::lock_guard<std::mutex> lock(gCallMutex);
  gCall = RunningCall();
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
    if (running && gCall.budget > 0.0 && Seconds(now - gCall.start) > gCall.budget + grace) {
      EndProcess("script ran too long and cannot be stopped: " + ShownName(*gCall.name) + " (time budget " +
                 Number(gCall.budget) + " s, grace " + Number(grace) + " s); the game ends");
    }
    // A game that is not inside a call ends by itself: its loop serves the
    // request. A call that runs on a whole grace after the request came (or
    // after it began, for a call of the game's own end) does not end.
    if (running && requestCame && Seconds(now - std::max(*requestCame, gCall.start)) >= grace) {
      EndProcess("the game did not end within " + Number(grace) + " s of the request to end: " +
                 ShownName(*gCall.name) + " runs on; the game ends");
    }
  }
}

}  // namespace Kestrum
