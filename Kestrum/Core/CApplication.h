#pragma once
// The application shell over the engine object. It decides whether the
// logical screen can be shown at all, forces full screen or window mode when
// the display requires it, refuses window/full-screen switches that cannot
// work, handles Alt+Enter, keeps the mouse cursor right, pauses and resumes
// what plays while the window is out of focus, shows warning boxes with texts
// from the string table, and holds the game-object factory.
#include <memory>
#include <string>

#include "Kestrum/Core/CCursor.h"
#include "Kestrum/Core/CFactoryBase.h"
#include "ZOLTFramework/CEngine.h"

namespace Kestrum {

// What SetCursorMode shows; values above 4 are stored and change nothing.
enum ECursorDisplayMode : int {
  CURSOR_NONE = 0,            // nothing at all
  CURSOR_CUSTOM = 1,          // the current cursor's animation, no system cursor
  CURSOR_ARROW = 2,           // the system arrow
  CURSOR_SYSTEM = 3,          // the current cursor's system cursor, else the arrow
  CURSOR_ARROW_AND_ICON = 4,  // the arrow, and the animation small beside it
};

class CApplication : public ZOLTFramework::CEngine {
 public:
  CApplication();
  ~CApplication() override;

  bool Frame(float dt) override;
  bool Render() override;
  bool FocusLost() override;
  bool FocusGain() override;
  bool WorkstationUnlock() override { return SuppressNextFocusCheck(); }

  // Settings, screen checks, window and managers; false ends the program
  // before its main loop.
  virtual bool Init();
  // The game saves and ends the loop; the application itself does nothing.
  virtual bool PerformExit() { return false; }
  // A warning box owned by the window; the game shows it through the scripts.
  virtual void DisplayMessage(const std::string& caption, const std::string& text);
  // Told after every switch between window and full screen.
  virtual void FullScreenChange() {}
  // Told by Init once the settings are applied and the logs are open, before
  // the screen checks and their messages.
  virtual void SettingsApplied() {}

  // The kernel's main loop, until the quit flag or the window closes.
  bool Run();

  // A warning box that never involves the scripts.
  void ShowWarningBox(const std::string& caption, const std::string& text);

  bool IsFullScreen();
  void SetWidescreen(bool on);
  void SetFullScreen(bool fullScreen, bool silent);
  bool CanSwitchDisplayMode();
  bool IsResolutionSupported();
  bool IsScreenModeAvailable();
  void CheckForcedFullScreen();
  void CheckForcedWindow();
  bool SuppressNextFocusCheck();

  std::shared_ptr<CCursor> GetCursor() const { return mCursor; }
  void SetCursor(const std::shared_ptr<CCursor>& cursor);
  void SetCursorMode(int mode);
  int GetCursorMode() const { return mCursorMode; }
  void SetTrackMouseNotOverWindow(bool track) { mTrackMouseNotOverWindow = track; }

  void Minimize();
  // Opens the first word of the file (an address or a file) with the
  // desktop's handler; a file that cannot be read does nothing.
  void OpenUrlFromFile(const std::string& path);

  std::shared_ptr<CFactoryBase> GetFactory() const { return mFactory; }
  void SetFactory(const std::shared_ptr<CFactoryBase>& factory) { mFactory = factory; }

  // Kernel callbacks: after a switch between window and full screen, and the
  // question asked before every switch.
  static bool FullScreenChangeFunc();
  static bool CanSwitchDisplayModeFunc();

  bool mWindowTooLarge = false;  // the logical screen does not fit the work area
  bool mForcingFullScreen = false;
  bool mCustomCursorShown = true;  // false while the window is out of focus
  bool mTrackMouseNotOverWindow = true;
  int mWorkAreaWidth = 0, mWorkAreaHeight = 0;
  bool mDisplayChangePending = false;  // the next focus gain skips its checks
  std::shared_ptr<CCursor> mCursor;
  int mCursorMode = CURSOR_ARROW;  // stored at start, not applied
  std::shared_ptr<CFactoryBase> mFactory;
  bool mDeviceLostOnFocusLoss = true;

 protected:
  void ReadWorkArea();
  // The text of a string-table key.
  static std::string Text(const char* key);

 private:
  // A second copy of the game on the same save folder: a row and a box.
  void RefuseSecondCopy();
  // The scripts' time budget and heap cap, from the settings.
  void ApplyScriptLimits();
  void UpdateCursorOutsideWindow();
  void SetKernelCursor(CursorHandle cursor);
  void PauseWhatPlays();
  void ResumeWhatPlays();

  // The question before a switch is the application's once Init installed it.
  bool mSwitchQuestionInstalled = false;
  // Mouse outside the window while tracking: the cursor mode it had.
  bool mMouseOutside = false;
  int mModeBeforeLeaving = CURSOR_NONE;
};

}  // namespace Kestrum
