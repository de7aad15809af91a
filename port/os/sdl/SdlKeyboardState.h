#pragma once
#include "port/os/Events.h"

namespace port::os::sdl {

// The live keyboard and mouse state, by Windows virtual key.
class SdlKeyboardState : public IKeyboardState {
 public:
  bool IsDown(int vk) const override;
  bool IsToggled(int vk) const override;
  unsigned MouseButtons() const override;
};

}  // namespace port::os::sdl
