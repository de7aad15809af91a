/*
 * Clipboard on SDL, converting between the game's code page and SDL's UTF-8. Each call first
 * starts SDL's video subsystem once and holds it; failing that, reads give empty text and writes
 * false.
 */
#include "port/os/sdl/SdlClipboard.h"

#include <SDL.h>

#include "port/os/CodePage.h"

namespace port::os::sdl {

bool SdlClipboard::HoldVideo() {
  if (!video_) video_ = std::make_unique<SdlSubsystem>(SdlSubsystem::Video);
  return video_->Ok();
}

std::string SdlClipboard::GetText() {
  if (!HoldVideo()) return std::string();
  char* utf8 = SDL_GetClipboardText();
  std::string text = utf8 ? Utf8ToCodePage(utf8) : std::string();
  SDL_free(utf8);
  return text;
}

bool SdlClipboard::SetText(const std::string& text) {
  return HoldVideo() && SDL_SetClipboardText(CodePageToUtf8(text).c_str()) == 0;
}

}  // namespace port::os::sdl
