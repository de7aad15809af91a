/*
 * Answers key and button queries from SDL's live state by Windows virtual-key code, finding keys
 * through ScancodesForVk.
 */
#include "port/os/sdl/SdlKeyboardState.h"

#include <SDL.h>

#include "port/os/sdl/KeyMap.h"

namespace port::os::sdl {

bool SdlKeyboardState::IsDown(int vk) const {
  // Codes 1, 2 and 4 are read as MouseButtons bits.
  if (vk == 1 || vk == 2 || vk == 4) return (MouseButtons() & static_cast<unsigned>(vk)) != 0;
  if (vk <= 0 || vk > 255) return false;
  // AltGr holds Ctrl and Alt at once, as on Windows.
  if ((vk == 0x11 || vk == 0x12) && (SDL_GetModState() & KMOD_MODE)) return true;
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  for (SDL_Scancode s : ScancodesForVk(vk)) {
    // Scancodes past the array SDL reports count as up.
    if (s < count && keys[s]) return true;
  }
  return false;
}

bool SdlKeyboardState::IsToggled(int vk) const {
  const SDL_Keymod mod = SDL_GetModState();
  // Only Caps, Num and Scroll Lock have a toggle; every other code gives false.
  switch (vk) {
    case 0x14: return (mod & KMOD_CAPS) != 0;
    case 0x90: return (mod & KMOD_NUM) != 0;
    case 0x91: return (mod & KMOD_SCROLL) != 0;
  }
  return false;
}

unsigned SdlKeyboardState::MouseButtons() const {
  const Uint32 b = SDL_GetMouseState(nullptr, nullptr);
  unsigned out = 0;
  if (b & SDL_BUTTON_LMASK) out |= 1;
  if (b & SDL_BUTTON_RMASK) out |= 2;
  if (b & SDL_BUTTON_MMASK) out |= 4;
  return out;
}

}  // namespace port::os::sdl
