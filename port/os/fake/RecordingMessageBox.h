/*
 * A test IMessageBox that records each title, text and kind in shown, in call order, and returns
 * at once without waiting for a click.
 */
#pragma once
#include <string>
#include <vector>

#include "port/os/MessageBox.h"

namespace port::os::fake {

class RecordingMessageBox : public IMessageBox {
 public:
  struct Shown {
    std::string title, text;
    MessageBoxKind kind;
  };
  void Show(const std::string& title, const std::string& text, MessageBoxKind kind) override {
    shown.push_back(Shown{title, text, kind});
  }
  std::vector<Shown> shown;
};

}  // namespace port::os::fake
