/*
 * Builds a gtest fixture that fills a scoped service table with fake platform services, creates
 * the engine with its log in a fresh temporary folder, and lets tests drive its loop. Scripted
 * messages move into the fake event queue once the manual clock passes their tick, and small
 * helpers build those messages. Engine callbacks are plain function pointers, so one thunk per
 * state number reads a process-wide static hook table. The fixture clears that table when it is
 * built and when it is torn down. Run and RunFrames drive System_Start through the frame hook, and
 * LogLines and LogHas read the log file back.
 */
#pragma once
// A kernel over fake platform services: a manual clock that moves one
// millisecond per read, a recording window, scripted window messages, a
// keyboard table, a 1920x1080 display, a fixed machine and a recording
// graphics device.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "hge/HGE_Impl.h"
#include "tests/hge/KernelTeardown.h"
#include "port/gfx/fake/RecordingGraphics.h"
#include "port/os/fake/EventQueue.h"
#include "port/os/fake/FakeDisplayInfo.h"
#include "port/os/fake/FixedSystemInfo.h"
#include "port/os/fake/KeyboardTable.h"
#include "port/os/fake/ManualClock.h"
#include "port/os/fake/RecordingWindow.h"
#include "port/testing/Headless.h"
#include "port/testing/ScopedServices.h"

namespace kernel_test {

using port::os::PlatformMsg;

// Messages that arrive once the clock reaches their tick.
class ScriptedEvents : public port::os::fake::EventQueue {
 public:
  explicit ScriptedEvents(port::os::fake::ManualClock& clock) : mClock(clock) {}
  bool Poll(PlatformMsg& out) override {
    // Moves every message whose tick has been reached into pending before the base queue polls.
    // The loop stops at the first future entry, so entries at 1100 then 1050 release nothing at
    // tick 1060.
    while (!timed.empty() && timed.front().first <= mClock.tick) {
      pending.push_back(timed.front().second);
      timed.pop_front();
    }
    return EventQueue::Poll(out);
  }
  // Appends without sorting, so callers must add messages in ascending tick order.
  void At(uint32_t tick, const PlatformMsg& msg) { timed.emplace_back(tick, msg); }

  std::deque<std::pair<uint32_t, PlatformMsg>> timed;  // in tick order

 private:
  port::os::fake::ManualClock& mClock;
};

inline PlatformMsg Msg(PlatformMsg::Type type) {
  PlatformMsg m;
  m.type = type;
  return m;
}
inline PlatformMsg Key(PlatformMsg::Type type, int vk, int ch = 0, bool repeat = false) {
  PlatformMsg m = Msg(type);
  m.vk = vk;
  // Only the low byte is kept, so 0x141 arrives as 0x41.
  m.ch = static_cast<uint8_t>(ch);
  m.repeat = repeat;
  return m;
}
inline PlatformMsg Mouse(PlatformMsg::Type type, int x, int y, int vk = 0) {
  PlatformMsg m = Msg(type);
  m.x = x;
  m.y = y;
  m.vk = vk;
  return m;
}
inline PlatformMsg Activate(bool active, bool minimized = false) {
  PlatformMsg m = Msg(PlatformMsg::Activate);
  m.active = active;
  m.minimized = minimized;
  return m;
}
inline PlatformMsg Wheel(int delta, int x = 0, int y = 0) {
  PlatformMsg m = Msg(PlatformMsg::Wheel);
  m.wheel = delta;
  m.x = x;
  m.y = y;
  return m;
}

// Kernel callbacks are plain functions; each state number gets a thunk that
// counts its calls and runs the test's function.
struct Hook {
  std::function<bool()> fn;
  int calls = 0;
};
// A function-local static that outlives each test and is indexed by the CallbackState value, so
// every state number must be below 64.
inline std::array<Hook, 64>& Hooks() {
  static std::array<Hook, 64> hooks;
  return hooks;
}
template <int N>
bool Thunk() {
  // Each N instantiates a distinct function with its own slot. The call is counted even when no
  // function is set, and in that case the thunk returns false.
  Hook& h = Hooks()[N];
  ++h.calls;
  return h.fn ? h.fn() : false;
}
// Maps a runtime state number to its compile-time thunk; any state not listed yields nullptr.
inline EngineCallback ThunkFor(CallbackState state) {
  switch (state) {
    case FrameCallback: return Thunk<FrameCallback>;
    case RenderCallback: return Thunk<RenderCallback>;
    case FocusLostCallback: return Thunk<FocusLostCallback>;
    case FocusGainCallback: return Thunk<FocusGainCallback>;
    case GraphicsRestoreCallback: return Thunk<GraphicsRestoreCallback>;
    case ExitCallback: return Thunk<ExitCallback>;
    case AfterToggleCallback: return Thunk<AfterToggleCallback>;
    case BeforeToggleCallback: return Thunk<BeforeToggleCallback>;
    case WorkstationLockCallback: return Thunk<WorkstationLockCallback>;
    case WorkstationUnlockCallback: return Thunk<WorkstationUnlockCallback>;
  }
  return nullptr;
}

class KernelTest : public ::testing::Test {
 protected:
  // events keeps a reference to clock, and clock is declared before events, so it is constructed
  // first.
  KernelTest() : events(clock) {
    services->clock = &clock;
    services->window = &window;
    services->events = &events;
    services->keyboard = &keyboard;
    services->display = &display;
    services->system = &system;
    services->graphics = &graphics;
    clock.autoAdvanceMs = 1;
    clock.tick = 1000;
    // The table is static, so counts and functions left by an earlier test are wiped here.
    for (Hook& h : Hooks()) h = Hook{};
    folder = port::testing::MakeTempFolder("kernel");
    kernel = static_cast<HGE_Impl*>(CreateEngine(ENGINE_VERSION));
    kernel->SetStringState(LogFile, (folder + "app.log").c_str());
    kernel->SetBoolState(UseSound, false);
    kernel->SetIntState(ScreenWidth, 1024);
    kernel->SetIntState(ScreenHeight, 768);
    kernel->SetBoolState(Windowed, true);
  }
  ~KernelTest() override {
    EndTestKernel();
    for (Hook& h : Hooks()) h = Hook{};
  }

  void SetHook(CallbackState state, std::function<bool()> fn) {
    Hooks()[state].fn = std::move(fn);
    // The engine receives the thunk, not fn, which is why Calls still counts when fn is empty.
    kernel->SetCallbackState(state, ThunkFor(state));
  }
  int Calls(CallbackState state) const { return Hooks()[state].calls; }

  // Runs the loop until the frame function returns true; it gets the frame's
  // number, counting from 1.
  void Run(std::function<bool(int frame)> frame) {
    int n = 0;
    // n lives in Run's frame; capturing it by reference is valid because System_Start returns
    // before Run does. The first frame sees 1.
    SetHook(FrameCallback, [&n, frame] { return frame(++n); });
    ASSERT_TRUE(kernel->System_Start());
  }
  // Runs exactly this many frames, then returns.
  void RunFrames(int count, std::function<void(int frame)> each = nullptr) {
    Run([count, each](int n) {
      if (each) each(n);
      // With count 3, frames 1 and 2 return false and frame 3 ends the loop. A count of 0 still
      // runs one frame, since 1 >= 0.
      return n >= count;
    });
  }

  std::vector<std::string> LogLines() const {
    // The file is reopened on each call, so the lines match what is on disk now. A missing file
    // gives an empty vector.
    std::ifstream in(folder + "app.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  bool LogHas(const std::string& line) const {
    for (const auto& l : LogLines()) {
      if (l == line) return true;
    }
    return false;
  }

  // Declared first, so it is destroyed after every fake it points to.
  port::testing::ScopedServices services;
  port::os::fake::ManualClock clock;
  port::os::fake::RecordingWindow window;
  ScriptedEvents events;
  port::os::fake::KeyboardTable keyboard;
  port::os::fake::FakeDisplayInfo display;
  port::os::fake::FixedSystemInfo system;
  port::gfx::fake::RecordingGraphics graphics;
  std::string folder;
  HGE_Impl* kernel = nullptr;
};

}  // namespace kernel_test
