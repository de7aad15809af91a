/*
 * Declares the interface through which code-page text goes to and from the clipboard.
 */
#pragma once
#include <string>

namespace port::os {

class IClipboard {
 public:
  virtual ~IClipboard() = default;
  virtual std::string GetText() = 0;          // code-page text
  virtual bool SetText(const std::string& text) = 0;
};

}  // namespace port::os
