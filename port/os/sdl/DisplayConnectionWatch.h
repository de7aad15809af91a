#pragma once

namespace port::os::sdl {

// On SDL's X11 driver, a lost connection to the X server ends the game
// through EndOnLostDisplay (saving first) instead of Xlib's own exit. Called
// whenever SDL's video starts, as SDL loads Xlib anew each time.
void WatchDisplayConnection();

}  // namespace port::os::sdl
