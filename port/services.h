#pragma once
// The seams between the engine and the operating system. Engine code reaches
// every platform service through port::Services(); tests swap single members
// for fakes (see port/testing/ScopedServices.h) and put the real ones back.
#include <functional>
#include <string>

namespace port {

namespace os {
class IClock;
class IWindowBackend;
class IEventSource;
class IKeyboardState;
class IDisplayInfo;
class IMessageBox;
class IClipboard;
class ISpecialFolders;
class IShell;
class IDesktop;
class ISystemInfo;
}  // namespace os

namespace gfx {
class IGraphics;
}  // namespace gfx

namespace audio {
class IFactory;
}  // namespace audio

struct ServiceSet {
  os::IClock* clock = nullptr;
  os::IWindowBackend* window = nullptr;
  os::IEventSource* events = nullptr;
  os::IKeyboardState* keyboard = nullptr;
  os::IDisplayInfo* display = nullptr;
  os::IMessageBox* messageBox = nullptr;
  os::IClipboard* clipboard = nullptr;
  os::ISpecialFolders* folders = nullptr;
  os::IShell* shell = nullptr;
  os::IDesktop* desktop = nullptr;
  os::ISystemInfo* system = nullptr;
  gfx::IGraphics* graphics = nullptr;
  audio::IFactory* audio = nullptr;
};

// The current set; the real implementations are installed on first use.
ServiceSet& Services();
// Puts every real implementation back.
void InstallRealServices();
// Ends the real implementations and SDL with them (windows, GL contexts and
// the drivers' threads), so that the process ends on its main thread alone.
// For the very end of a process: no service may be used afterwards.
void ReleaseRealServices();

// Diagnostics of the platform layer. The default sink writes to stderr; the
// kernel points it at its text log once that exists.
using LogSink = std::function<void(const std::string& line)>;
void SetLogSink(LogSink sink);
// The sink now installed (empty: stderr), so that it can be put back.
LogSink CurrentLogSink();
void Log(const std::string& line);

// Warnings and errors reach the sink as one line starting with "Warning: " or
// "Error: ", so that the kernel can give them their own rows.
enum class LogLevel { Info, Warning, Error };
void Log(LogLevel level, const std::string& line);

}  // namespace port
