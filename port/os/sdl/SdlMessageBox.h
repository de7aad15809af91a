#pragma once
#include "port/os/MessageBox.h"

namespace port::os::sdl {

// A real box where there is a screen to show it on; headless (offscreen or
// dummy video, CI set, or the setting) the text goes to the log and stderr.
class SdlMessageBox : public IMessageBox {
 public:
  void Show(const std::string& title, const std::string& text, MessageBoxKind kind) override;
  static bool Headless();
};

}  // namespace port::os::sdl
