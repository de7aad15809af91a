#pragma once
#include <string>

namespace port::testing {

// Sets the environment a headless test run needs, without overwriting what
// the caller (CTest, CI) already set: the offscreen video driver, the dummy
// audio driver, and a throw-away home with its XDG folders.
void UseHeadlessDefaults();

// A fresh empty folder under the test run's temporary root, ending in '/'.
std::string MakeTempFolder(const std::string& hint = "t");

}  // namespace port::testing
