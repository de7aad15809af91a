/*
 * Clipboard interface on SDL's clipboard, keeping SDL's video subsystem alive from first use
 * onwards.
 */
#pragma once
#include <memory>

#include "port/os/Clipboard.h"
#include "port/os/SdlSubsystem.h"

namespace port::os::sdl {

class SdlClipboard : public IClipboard {
 public:
  std::string GetText() override;
  bool SetText(const std::string& text) override;

 private:
  bool HoldVideo();
  std::unique_ptr<SdlSubsystem> video_;
};

}  // namespace port::os::sdl
