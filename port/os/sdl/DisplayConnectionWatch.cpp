#include "port/os/sdl/DisplayConnectionWatch.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstring>

#include "port/os/DisplayLoss.h"

namespace port::os::sdl {

namespace {

// Xlib's I/O error handler; its argument is the Display. Xlib ends the
// process when a handler returns, so this one never does.
int OnConnectionError(void*) { EndOnLostDisplay(); }

}  // namespace

void WatchDisplayConnection() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  // The library SDL loaded; none is loaded here.
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!xlib) return;
  using Handler = int (*)(void*);
  using SetHandler = Handler (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"))) set(&OnConnectionError);
  dlclose(xlib);
}

}  // namespace port::os::sdl
