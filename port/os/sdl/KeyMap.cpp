/*
 * Maps SDL keys to Windows virtual-key codes and back. Both directions share one table of keys
 * identified by position and one of keypad keys whose code depends on NumLock; letters and digits
 * go instead through the layout, via the event's keycode one way and SDL's current keymap the
 * other. VkFromKeysym serves key events, while ScancodesForVk lets a keyboard-state query find
 * which physical keys to test for a code.
 */
#include "port/os/sdl/KeyMap.h"

namespace port::os::sdl {

namespace {

struct ScanVk {
  SDL_Scancode scan;
  int vk;
};

// Keys whose code follows their position.
const ScanVk kByScancode[] = {
    {SDL_SCANCODE_F1, 0x70},        {SDL_SCANCODE_F2, 0x71},
    {SDL_SCANCODE_F3, 0x72},        {SDL_SCANCODE_F4, 0x73},
    {SDL_SCANCODE_F5, 0x74},        {SDL_SCANCODE_F6, 0x75},
    {SDL_SCANCODE_F7, 0x76},        {SDL_SCANCODE_F8, 0x77},
    {SDL_SCANCODE_F9, 0x78},        {SDL_SCANCODE_F10, 0x79},
    {SDL_SCANCODE_F11, 0x7A},       {SDL_SCANCODE_F12, 0x7B},
    {SDL_SCANCODE_LEFT, 0x25},      {SDL_SCANCODE_UP, 0x26},
    {SDL_SCANCODE_RIGHT, 0x27},     {SDL_SCANCODE_DOWN, 0x28},
    {SDL_SCANCODE_HOME, 0x24},      {SDL_SCANCODE_END, 0x23},
    {SDL_SCANCODE_PAGEUP, 0x21},    {SDL_SCANCODE_PAGEDOWN, 0x22},
    {SDL_SCANCODE_INSERT, 0x2D},    {SDL_SCANCODE_DELETE, 0x2E},
    {SDL_SCANCODE_PAUSE, 0x13},     {SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDL_SCANCODE_ESCAPE, 0x1B},    {SDL_SCANCODE_SPACE, 0x20},
    {SDL_SCANCODE_BACKSPACE, 0x08}, {SDL_SCANCODE_TAB, 0x09},
    {SDL_SCANCODE_RETURN, 0x0D},    {SDL_SCANCODE_RETURN2, 0x0D},
    {SDL_SCANCODE_KP_ENTER, 0x0D},  {SDL_SCANCODE_APPLICATION, 0x5D},
    {SDL_SCANCODE_LGUI, 0x5B},      {SDL_SCANCODE_RGUI, 0x5C},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90}, {SDL_SCANCODE_SCROLLLOCK, 0x91},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C},
    {SDL_SCANCODE_SEMICOLON, 0xBA}, {SDL_SCANCODE_EQUALS, 0xBB},
    {SDL_SCANCODE_COMMA, 0xBC},     {SDL_SCANCODE_MINUS, 0xBD},
    {SDL_SCANCODE_PERIOD, 0xBE},    {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_GRAVE, 0xC0},     {SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDL_SCANCODE_BACKSLASH, 0xDC}, {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
    {SDL_SCANCODE_APOSTROPHE, 0xDE}, {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
    {SDL_SCANCODE_LSHIFT, 0x10},    {SDL_SCANCODE_RSHIFT, 0x10},
    {SDL_SCANCODE_LCTRL, 0x11},     {SDL_SCANCODE_RCTRL, 0x11},
    {SDL_SCANCODE_LALT, 0x12},      {SDL_SCANCODE_RALT, 0x12},
    {SDL_SCANCODE_MODE, 0x12},      // AltGr
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A}, {SDL_SCANCODE_KP_PLUS, 0x6B},
    {SDL_SCANCODE_KP_MINUS, 0x6D},  {SDL_SCANCODE_KP_DIVIDE, 0x6F},
};

// Keypad keys: with NumLock on, without it.
struct KeypadVk {
  SDL_Scancode scan;
  int numVk, navVk;
};
const KeypadVk kKeypad[] = {
    {SDL_SCANCODE_KP_0, 0x60, 0x2D}, {SDL_SCANCODE_KP_1, 0x61, 0x23},
    {SDL_SCANCODE_KP_2, 0x62, 0x28}, {SDL_SCANCODE_KP_3, 0x63, 0x22},
    {SDL_SCANCODE_KP_4, 0x64, 0x25}, {SDL_SCANCODE_KP_5, 0x65, 0x0C},
    {SDL_SCANCODE_KP_6, 0x66, 0x27}, {SDL_SCANCODE_KP_7, 0x67, 0x24},
    {SDL_SCANCODE_KP_8, 0x68, 0x26}, {SDL_SCANCODE_KP_9, 0x69, 0x21},
    {SDL_SCANCODE_KP_PERIOD, 0x6E, 0x2E},
};

}  // namespace

// Checks run in a fixed order: keypad first, so its code depends only on NumLock; then letter and
// digit keycodes, so 'q' gives 'Q' under any layout; then the position table; then positional
// fallbacks. Example: on AZERTY the key at SDL_SCANCODE_1 has a non-digit keycode and no table
// entry, so it gives '1'.
int VkFromKeysym(const SDL_Keysym& key) {
  for (const auto& k : kKeypad) {
    if (k.scan == key.scancode) return (key.mod & KMOD_NUM) ? k.numVk : k.navVk;
  }
  const SDL_Keycode code = key.sym;
  if (code >= 'a' && code <= 'z') return static_cast<int>(code - 'a' + 'A');
  if (code >= '0' && code <= '9') return static_cast<int>(code);
  for (const auto& k : kByScancode) {
    if (k.scan == key.scancode) return k.vk;
  }
  // Layouts whose letter and digit keys type other characters keep the
  // position's code, as Windows does for the digit row of AZERTY.
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
    return 'A' + (key.scancode - SDL_SCANCODE_A);
  }
  if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9) {
    return '1' + (key.scancode - SDL_SCANCODE_1);
  }
  if (key.scancode == SDL_SCANCODE_0) return '0';
  // F13 to F24 take 0x7C to 0x87, e.g. F15 gives 0x7C + 2 = 0x7E.
  if (key.scancode >= SDL_SCANCODE_F13 && key.scancode <= SDL_SCANCODE_F24) {
    return 0x7C + (key.scancode - SDL_SCANCODE_F13);
  }
  return 0;
}

// Letters and digits use the key that types them under the current keymap, falling back to the key
// at the matching place; other codes collect every table entry with that code.
std::vector<SDL_Scancode> ScancodesForVk(int vk) {
  std::vector<SDL_Scancode> out;
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
    SDL_Keycode code = (vk >= 'A' && vk <= 'Z') ? vk - 'A' + 'a' : vk;
    SDL_Scancode s = SDL_GetScancodeFromKey(code);
    if (s == SDL_SCANCODE_UNKNOWN) {
      // No key types it (the digit row of AZERTY, or no keymap yet): the key
      // at its place, as the events name it.
      s = vk >= 'A' ? static_cast<SDL_Scancode>(SDL_SCANCODE_A + vk - 'A')
          : vk == '0' ? SDL_SCANCODE_0
                      : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + vk - '1');
    }
    out.push_back(s);
    return out;
  }
  // Every match is kept, so 0x10 gives both Shift keys and 0x0D gives Return, Return2 and keypad
  // Enter.
  for (const auto& k : kByScancode) {
    if (k.vk == vk) out.push_back(k.scan);
  }
  // Keypad keys count under the code they have at the current NumLock state; with it off, 0x24
  // also yields KP_7 beside Home.
  const bool numLock = (SDL_GetModState() & KMOD_NUM) != 0;
  for (const auto& k : kKeypad) {
    if ((numLock ? k.numVk : k.navVk) == vk) out.push_back(k.scan);
  }
  if (vk >= 0x7C && vk <= 0x87) out.push_back(static_cast<SDL_Scancode>(SDL_SCANCODE_F13 + vk - 0x7C));
  return out;
}

}  // namespace port::os::sdl
