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

// Shows the box of the current services (none: nothing is shown). The time
// the player takes to answer is an OutsideWait: it does not count against a
// script call's budget nor the watchdog. Every box the program shows goes
// through here.
void ShowMessageBox(const std::string& title, const std::string& text, MessageBoxKind kind);

// Forces the headless behaviour of the real message box (text to the log and
// stderr) even with a real display; the offscreen and dummy video drivers and
// a set CI variable imply it anyway.
void SetMessageBoxesHeadless(bool headless);

}  // namespace port::os
