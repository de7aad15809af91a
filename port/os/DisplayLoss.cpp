#include "port/os/DisplayLoss.h"

#include <unistd.h>

#include <atomic>

#include "port/services.h"

namespace port::os {

namespace {
std::atomic<DisplayLostHandler> gHandler{nullptr};
std::atomic<bool> gEnding{false};
}  // namespace

void SetDisplayLostHandler(DisplayLostHandler handler) { gHandler.store(handler); }

void EndOnLostDisplay() {
  // A handler that meets the loss again ends here.
  if (!gEnding.exchange(true)) {
    Log(LogLevel::Error, "The connection to the display is lost: the game saves and ends.");
    if (DisplayLostHandler handler = gHandler.load()) handler();
  }
  // The exit handlers would tear down windows and GL contexts, which call
  // the display again.
  _exit(1);
}

}  // namespace port::os
