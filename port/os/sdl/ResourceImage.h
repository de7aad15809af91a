#pragma once
// Images that stand in for the executable's icon and cursor resources.
#include <SDL.h>

#include <string>

namespace port::os::sdl {

// Looks for "<name>.png", ".bmp" or ".tga" in the data folder, then in the
// application folder. An RGBA surface, or null when there is none.
SDL_Surface* LoadResourceImage(const std::string& name);

}  // namespace port::os::sdl
