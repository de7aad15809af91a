// One kernel for a whole fuzzing run, on fakes only: a manual clock, a
// recording window and graphics device, no sound, a 64×48 window.
#pragma once
#include <cstdlib>

#include "hge/HGE.h"
#include "port/gfx/fake/RecordingGraphics.h"
#include "port/os/fake/EventQueue.h"
#include "port/os/fake/FakeDisplayInfo.h"
#include "port/os/fake/FixedSystemInfo.h"
#include "port/os/fake/ManualClock.h"
#include "port/os/fake/RecordingWindow.h"
#include "port/services.h"

// Builds the kernel on the first call and returns the same pointer on every later call, because
// the lambda's result initialises a function-local static and so runs only once.
inline HGE* FakeKernel() {
  static HGE* kernel = [] {
    // The fakes are static so they stay alive as long as the kernel, which reaches them through
    // the pointers stored in port::Services() below.
    static port::os::fake::ManualClock clock;
    static port::os::fake::RecordingWindow window;
    static port::os::fake::EventQueue events;
    static port::os::fake::FakeDisplayInfo display;
    static port::os::fake::FixedSystemInfo system;
    static port::gfx::fake::RecordingGraphics graphics;
    auto& services = port::Services();
    services.clock = &clock;
    services.window = &window;
    services.events = &events;
    services.display = &display;
    services.system = &system;
    services.graphics = &graphics;
    HGE* hge = CreateEngine(ENGINE_VERSION);
    hge->SetBoolState(UseSound, false);
    hge->SetBoolState(Windowed, true);
    hge->SetIntState(ScreenWidth, 64);
    hge->SetIntState(ScreenHeight, 48);
    // A failed start aborts the whole run rather than handing out a kernel that was never
    // initiated.
    if (!hge->System_Initiate()) std::abort();
    return hge;
  }();
  return kernel;
}
