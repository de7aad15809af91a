/*
 * Checks that KeyMap's two directions agree, VkFromKeysym turning a keysym into a code and
 * ScancodesForVk listing every scancode a held-key query for that code must test, and that
 * SdlClipboard converts between the game's code-page bytes and SDL's UTF-8 clipboard text.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "port/os/sdl/KeyMap.h"
#include "port/os/sdl/SdlClipboard.h"

namespace port::os::sdl {
namespace {

bool Has(const std::vector<SDL_Scancode>& v, SDL_Scancode s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// The held-key lookup must find every key the events report under a code.
TEST(KeyboardStateTest, HeldKeysAreFoundByTheCodeTheirEventsCarry) {
  SDL_SetModState(KMOD_NONE);
  // Every scancode from A up to, but not including, SDL_SCANCODE_AUDIOFASTFORWARD, with its symbol
  // in the current layout; one that gives code 0 is skipped.
  for (int s = SDL_SCANCODE_A; s < SDL_SCANCODE_AUDIOFASTFORWARD; ++s) {
    SDL_Keysym key{};
    key.scancode = static_cast<SDL_Scancode>(s);
    key.sym = SDL_GetKeyFromScancode(key.scancode);
    const int vk = VkFromKeysym(key);
    if (vk == 0) continue;
    EXPECT_TRUE(Has(ScancodesForVk(vk), key.scancode))
        << SDL_GetScancodeName(key.scancode) << " → " << vk;
  }
  // Keys that share one code must all be listed for it: both sides of Shift, Ctrl and Alt, both
  // Enters, and keypad 7 beside Home.
  const struct {
    int vk;
    std::vector<SDL_Scancode> scans;
  } sides[] = {
      {0x10, {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT}},
      {0x11, {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL}},
      {0x12, {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT}},
      {0x0D, {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}},
      {0x24, {SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7}},  // NumLock off
  };
  for (const auto& c : sides) {
    for (SDL_Scancode s : c.scans) EXPECT_TRUE(Has(ScancodesForVk(c.vk), s)) << c.vk;
  }
  EXPECT_TRUE(ScancodesForVk(0xA0).empty()) << "no left/right codes";
  EXPECT_TRUE(ScancodesForVk(0x07).empty());
}

// SetText turns code-page bytes into UTF-8; GetText turns UTF-8 back, writing '?' for a character
// the code page lacks.
TEST(ClipboardTest, TextCrossesAsUtf8) {
  SdlClipboard clipboard;
  ASSERT_TRUE(clipboard.SetText("caf\xE9 \x80")) << SDL_GetError();
  char* utf8 = SDL_GetClipboardText();
  EXPECT_STREQ(utf8, "caf\xC3\xA9 \xE2\x82\xAC");
  SDL_free(utf8);
  ASSERT_EQ(SDL_SetClipboardText("\xD0\x96 ok"), 0);
  EXPECT_EQ(clipboard.GetText(), "? ok");
}

}  // namespace
}  // namespace port::os::sdl
