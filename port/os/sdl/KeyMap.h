#pragma once
// Windows virtual-key codes for SDL keys, both ways.
#include <SDL.h>

#include <vector>

namespace port::os::sdl {

// The virtual key of a key event: letters and digits follow the layout (the
// keycode), everything else the key's position (the scancode). Keypad keys
// depend on NumLock. 0 when Windows has no code for the key.
int VkFromKeysym(const SDL_Keysym& key);

// Scancodes whose state makes the virtual key count as held. Shift, Ctrl and
// Alt mean either side; navigation keys include their keypad twins.
std::vector<SDL_Scancode> ScancodesForVk(int vk);

}  // namespace port::os::sdl
