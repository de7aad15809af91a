/*
 * Tests that ScopedServices and LogCapture replace a process-wide seam for the life of a scope and
 * put back what stood before. The first case installs a full set of fakes in an outer scope,
 * clears one seam in a nested scope, and checks that each exit restores the set in force before
 * it, down to the real one. The second does the same for the log sink.
 */
#include "port/testing/ScopedServices.h"

#include <gtest/gtest.h>

#include "port/os/fake/EventQueue.h"
#include "port/os/fake/FakeDisplayInfo.h"
#include "port/os/fake/FixedSystemInfo.h"
#include "port/os/fake/KeyboardTable.h"
#include "port/os/fake/ManualClock.h"
#include "port/os/fake/RecordingDesktop.h"
#include "port/os/fake/RecordingMessageBox.h"
#include "port/os/fake/RecordingShell.h"
#include "port/os/fake/RecordingWindow.h"
#include "port/os/fake/StringClipboard.h"
#include "port/os/fake/TempSpecialFolders.h"
#include "port/testing/LogCapture.h"

namespace port {
namespace {

TEST(ScopedServicesTest, SwapsSeamsAndPutsThePreviousSetBack) {
  const ServiceSet before = Services();
  ASSERT_NE(before.window, nullptr) << "the real set is installed at first use";
  os::fake::ManualClock clock;
  os::fake::RecordingWindow window;
  os::fake::EventQueue events;
  os::fake::KeyboardTable keyboard;
  os::fake::FakeDisplayInfo display;
  os::fake::RecordingMessageBox box;
  os::fake::StringClipboard clipboard;
  os::fake::TempSpecialFolders folders;
  os::fake::RecordingShell shell;
  os::fake::RecordingDesktop desktop;
  os::fake::FixedSystemInfo system;
  {
    // The braced list fills ServiceSet's members in their declaration order, so the fakes must
    // stay in that order.
    testing::ScopedServices outer;
    *outer = ServiceSet{&clock, &window, &events, &keyboard, &display, &box,
                        &clipboard, &folders, &shell, &desktop, &system};
    {
      testing::ScopedServices inner;
      // The inner scope starts from the outer fakes, so clearing the clock alone still leaves the
      // outer window in place.
      inner->clock = nullptr;
      EXPECT_EQ(Services().clock, nullptr);
      EXPECT_EQ(Services().window, &window);
    }
    EXPECT_EQ(Services().clock, &clock) << "the inner scope restores the outer fakes";
    // The manual clock only counts: sleeping 5 ms from 0 makes its tick 5, with no real wait.
    Services().clock->SleepMs(5);
    EXPECT_EQ(clock.TickMs(), 5u);
  }
  const ServiceSet after = Services();
  EXPECT_EQ(after.clock, before.clock);
  EXPECT_EQ(after.window, before.window);
  EXPECT_EQ(after.system, before.system);
}

TEST(ScopedServicesTest, LogCaptureRestoresTheSink) {
  std::vector<std::string> outer;
  SetLogSink([&](const std::string& l) { outer.push_back(l); });
  {
    testing::LogCapture log;
    Log(LogLevel::Warning, "inside");
    EXPECT_EQ(log.lines, std::vector<std::string>{"Warning: inside"});
  }
  Log("outside");
  // The sink captures the local vector by reference, so it must be removed before that vector goes
  // out of scope.
  SetLogSink(nullptr);
  EXPECT_EQ(outer, std::vector<std::string>{"outside"});
}

}  // namespace
}  // namespace port
