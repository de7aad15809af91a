/*
 * Holds the process-wide service set and the log sink. The set is a function-local static, filled
 * with the real implementations by its first Services call. InstallRealServices fills that same
 * object again, overwriting any members swapped for fakes. A mutex guards the sink, and the sink
 * is called while the mutex is held.
 */
#include "port/services.h"

#include <cstdio>
#include <mutex>

namespace port {

namespace {
std::mutex gLogMutex;
LogSink gLogSink;
}  // namespace

// Defined beside the real implementations (port/os/RealServices.cpp).
void FillRealServices(ServiceSet& set);
// Defined beside the graphics device (port/gfx/RealGraphics.cpp).
void FillRealGraphics(ServiceSet& set);
// Defined beside the audio mixer (port/audio/RealAudio.cpp).
void FillRealAudio(ServiceSet& set);

ServiceSet& Services() {
  // Static local initialisation runs once, and safely, even when several threads make the first
  // call together.
  static ServiceSet set = [] {
    ServiceSet s;
    FillRealServices(s);
    FillRealGraphics(s);
    FillRealAudio(s);
    return s;
  }();
  return set;
}

void InstallRealServices() {
  // The first Services call here fills the set once itself, and the calls below fill it again.
  FillRealServices(Services());
  FillRealGraphics(Services());
  FillRealAudio(Services());
}

void SetLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(gLogMutex);
  gLogSink = std::move(sink);
}

LogSink CurrentLogSink() {
  std::lock_guard<std::mutex> lock(gLogMutex);
  return gLogSink;
}

void Log(LogLevel level, const std::string& line) {
  switch (level) {
    // Info lines go to the sink without a prefix.
    case LogLevel::Info: Log(line); break;
    case LogLevel::Warning: Log("Warning: " + line); break;
    case LogLevel::Error: Log("Error: " + line); break;
  }
}

void Log(const std::string& line) {
  // The mutex is held during the call, so a sink must not call Log or SetLogSink itself, since
  // std::mutex isn't recursive.
  std::lock_guard<std::mutex> lock(gLogMutex);
  if (gLogSink) {
    gLogSink(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

}  // namespace port
