/*
 * Keeps the clipboard in a string. GetText returns `text`, and SetText replaces it unless
 * `writable` is false; in that case SetText fails and the old text stays.
 */
#pragma once
#include <string>

#include "port/os/Clipboard.h"

namespace port::os::fake {

class StringClipboard : public IClipboard {
 public:
  std::string GetText() override { return text; }
  bool SetText(const std::string& t) override {
    if (!writable) return false;
    text = t;
    return true;
  }
  std::string text;
  bool writable = true;
};

}  // namespace port::os::fake
