#pragma once
#include <string>

namespace port::os {

enum class MessageBoxKind { Info, Warning, Error };

class IMessageBox {
 public:
  virtual ~IMessageBox() = default;
  // Texts are code-page text. Headless the text goes to the log and stderr and
  // nothing waits.
  virtual void Show(const std::string& title, const std::string& text, MessageBoxKind kind) = 0;
};

// Forces the headless behaviour of the real message box (text to the log and
// stderr) even with a real display; the offscreen and dummy video drivers and
// a set CI variable imply it anyway.
void SetMessageBoxesHeadless(bool headless);

}  // namespace port::os
