/*
 * Builds one heap object holding every real SDL and POSIX service and points each seam of a
 * ServiceSet at its members. Repeated FillRealServices calls reuse that object.
 * ReleaseRealServices clears only the seams that still point at its members, deletes it, releases
 * graphics, then quits SDL. The members are destroyed before SDL is quit.
 */
#include <memory>

#include "port/os/SdlSubsystem.h"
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

namespace {

// The real implementations, made once. They are not destroyed by static
// destructors (SDL must not be torn down then); ReleaseRealServices ends them.
struct RealServices {
  // Members are built in declaration order, so window exists before events and display take its
  // address.
  os::sdl::SdlClock clock;
  os::sdl::SdlWindow window;
  os::sdl::SdlEventSource events{&window};
  os::sdl::SdlKeyboardState keyboard;
  os::sdl::SdlDisplayInfo display{&window};
  os::sdl::SdlMessageBox messageBox;
  os::sdl::SdlClipboard clipboard;
  os::posix::XdgSpecialFolders folders;
  os::posix::SpawnShell shell;
  os::posix::LoggingDesktop desktop;
  os::posix::ProcSystemInfo system;
};

// A function-local static raw pointer has no destructor to run at exit, so SDL is never torn down
// by static destruction.
RealServices*& Real() {
  static RealServices* real = nullptr;
  return real;
}

// Clears a seam only while it still holds the real member; a fake a test installed since stays in
// place.
template <class T>
void Forget(T*& member, T* real) {
  if (member == real) member = nullptr;
}

}  // namespace

// Installs the real implementation of every seam.
void FillRealServices(ServiceSet& set) {
  RealServices*& real = Real();
  if (!real) real = new RealServices;
  set.clock = &real->clock;
  set.window = &real->window;
  set.events = &real->events;
  set.keyboard = &real->keyboard;
  set.display = &real->display;
  set.messageBox = &real->messageBox;
  set.clipboard = &real->clipboard;
  set.folders = &real->folders;
  set.shell = &real->shell;
  set.desktop = &real->desktop;
  set.system = &real->system;
}

// Defined beside the graphics device (port/gfx/RealGraphics.cpp).
void ReleaseRealGraphics();

void ReleaseRealServices() {
  RealServices*& real = Real();
  if (real) {
    ServiceSet& set = Services();
    // The cast gives both arguments the interface pointer type, so T deduces one type and the
    // comparison uses the interface address the seam holds.
    Forget(set.clock, static_cast<os::IClock*>(&real->clock));
    Forget(set.window, static_cast<os::IWindowBackend*>(&real->window));
    Forget(set.events, static_cast<os::IEventSource*>(&real->events));
    Forget(set.keyboard, static_cast<os::IKeyboardState*>(&real->keyboard));
    Forget(set.display, static_cast<os::IDisplayInfo*>(&real->display));
    Forget(set.messageBox, static_cast<os::IMessageBox*>(&real->messageBox));
    Forget(set.clipboard, static_cast<os::IClipboard*>(&real->clipboard));
    Forget(set.folders, static_cast<os::ISpecialFolders*>(&real->folders));
    Forget(set.shell, static_cast<os::IShell*>(&real->shell));
    Forget(set.desktop, static_cast<os::IDesktop*>(&real->desktop));
    Forget(set.system, static_cast<os::ISystemInfo*>(&real->system));
    delete real;
    real = nullptr;
  }
  // Runs even when no real services were made.
  ReleaseRealGraphics();
  os::SdlSubsystem::QuitAll();
}

}  // namespace port
