#pragma once
#include <string>
#include <vector>

namespace port::testing {

// Sets the environment a headless test run needs, without overwriting what
// the caller (CTest, CI) already set: the offscreen video driver, the dummy
// audio driver, and a throw-away home with its XDG folders.
void UseHeadlessDefaults();

// Ends SDL, its windows, GL contexts and driver threads, so that the leak
// checker at exit finds the process on its main thread alone. Gives the
// names of threads that are still running a while later (none when clean).
std::vector<std::string> EndHeadlessRun();

// A fresh empty folder under the test run's temporary root, ending in '/'.
std::string MakeTempFolder(const std::string& hint = "t");

}  // namespace port::testing
