/*
 * Every message box goes through the current services' box, and the wait for the player's answer
 * counts as an OutsideWait.
 */
#include "port/os/MessageBox.h"

#include "port/os/OutsideWait.h"
#include "port/services.h"

namespace port::os {

void ShowMessageBox(const std::string& title, const std::string& text, MessageBoxKind kind) {
  IMessageBox* box = Services().messageBox;
  if (!box) return;
  OutsideWait answering;
  box->Show(title, text, kind);
}

}  // namespace port::os
