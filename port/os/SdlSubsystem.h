#pragma once
#include <cstdint>

namespace port::os {

// Holds one SDL subsystem for as long as the object lives. Subsystems are
// counted, so the first holder starts one and the last one stops it; SDL
// itself is never quit while anything is held.
class SdlSubsystem {
 public:
  enum Kind { Video, Audio, Events };
  explicit SdlSubsystem(Kind kind);
  ~SdlSubsystem();
  SdlSubsystem(const SdlSubsystem&) = delete;
  SdlSubsystem& operator=(const SdlSubsystem&) = delete;

  // False when the subsystem failed to start (the SDL error went to the log).
  // Video fails too when no display can be opened, rather than run unseen.
  bool Ok() const { return ok_; }
  static int HoldCount(Kind kind);
  // Quits SDL whatever is still held; holders that go later change nothing.
  // For the very end of a process.
  static void QuitAll();

 private:
  Kind kind_;
  bool ok_ = false;
};

}  // namespace port::os
