#pragma once
#include "port/os/Events.h"
#include "port/os/sdl/EventTranslator.h"

namespace port::os::sdl {

class SdlWindow;

// Pumps SDL's queue and hands out the window's messages one at a time.
class SdlEventSource : public IEventSource {
 public:
  explicit SdlEventSource(SdlWindow* window) : window_(window) {}
  bool Poll(PlatformMsg& out) override;
  bool SendKeys(const int* vks, int count) override;

 private:
  SdlWindow* window_;
  EventTranslator translator_;
};

}  // namespace port::os::sdl
