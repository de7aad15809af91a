#include "port/os/posix/LoggingDesktop.h"
#include "port/os/posix/ProcSystemInfo.h"
#include "port/os/posix/SpawnShell.h"
#include "port/os/posix/XdgSpecialFolders.h"
#include "port/os/sdl/SdlClipboard.h"
#include "port/os/sdl/SdlClock.h"
#include "port/os/sdl/SdlDisplayInfo.h"
#include "port/os/sdl/SdlEventSource.h"
#include "port/os/sdl/SdlKeyboardState.h"
#include "port/os/sdl/SdlMessageBox.h"
#include "port/os/sdl/SdlWindow.h"
#include "port/services.h"

namespace port {

// Installs the real implementation of every seam. They live until the
// process ends: SDL must not be torn down by static destructors.
void FillRealServices(ServiceSet& set) {
  using namespace os;
  static auto* clock = new sdl::SdlClock;
  static auto* window = new sdl::SdlWindow;
  static auto* events = new sdl::SdlEventSource(window);
  static auto* keyboard = new sdl::SdlKeyboardState;
  static auto* display = new sdl::SdlDisplayInfo(window);
  static auto* messageBox = new sdl::SdlMessageBox;
  static auto* clipboard = new sdl::SdlClipboard;
  static auto* folders = new posix::XdgSpecialFolders;
  static auto* shell = new posix::SpawnShell;
  static auto* desktop = new posix::LoggingDesktop;
  static auto* system = new posix::ProcSystemInfo;
  set.clock = clock;
  set.window = window;
  set.events = events;
  set.keyboard = keyboard;
  set.display = display;
  set.messageBox = messageBox;
  set.clipboard = clipboard;
  set.folders = folders;
  set.shell = shell;
  set.desktop = desktop;
  set.system = system;
}

}  // namespace port
