/*
 * A test IKeyboardState whose key and button state comes only from the fields a test sets.
 */
#pragma once
#include <array>

#include "port/os/Events.h"

namespace port::os::fake {

// Key and button state set by the test.
class KeyboardTable : public IKeyboardState {
 public:
  // Any vk outside 0..255 reads false, and the setters ignore it, so any int is accepted.
  bool IsDown(int vk) const override { return vk >= 0 && vk < 256 && down[vk]; }
  bool IsToggled(int vk) const override { return vk >= 0 && vk < 256 && toggled[vk]; }
  unsigned MouseButtons() const override { return buttons; }

  void SetDown(int vk, bool on = true) {
    if (vk >= 0 && vk < 256) down[vk] = on;
  }
  void SetToggled(int vk, bool on = true) {
    if (vk >= 0 && vk < 256) toggled[vk] = on;
  }
  // The only call that resets buttons.
  void Clear() {
    down.fill(false);
    toggled.fill(false);
    buttons = 0;
  }

  std::array<bool, 256> down{};
  std::array<bool, 256> toggled{};
  unsigned buttons = 0;  // VK 1, 2, 4 bits
};

}  // namespace port::os::fake
