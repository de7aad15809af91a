// Application start-up, display-mode decisions, focus and the main loop. The
// cursor handling is in CApplication_Cursor.cpp.
#include "Kestrum/Core/CApplication.h"

#include <cctype>
#include <cstdio>

#include "Kestrum/Audio/AudioManager.h"
#include "Kestrum/Core/Constants.h"
#include "Kestrum/Core/ScriptLimitSettings.h"
#include "Kestrum/Core/ScriptLimits.h"
#include "Kestrum/Core/ScriptWatchdog.h"
#include "Kestrum/Video/CMovieEntity.h"
#include "ZOLTFramework/EntityManager.h"
#include "hge/FrameInput.h"
#include "hge/RenderContext.h"
#include "platform/DisplayModes.h"
#include "platform/GameLog.h"
#include "platform/PlatformUtils.h"
#include "port/os/MessageBox.h"
#include "port/os/Paths.h"
#include "port/os/Window.h"
#include "port/services.h"
#include "resources/CStringTable.h"

namespace Kestrum {

namespace {
// The process's render context, made by the application's start-up.
CRenderContext* gRenderContext = nullptr;

CApplication* Application() {
  return dynamic_cast<CApplication*>(ZOLTFramework::CEngine::GetInstance());
}

std::string FormatFloat(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}
}  // namespace

CApplication::CApplication() { mIniFile = "app.ini"; }

CApplication::~CApplication() {
  if (gRenderContext) {
    CRenderContext::SetApplicationContext(nullptr);
    delete gRenderContext;
    gRenderContext = nullptr;
  }
  mFactory.reset();
  mCursor.reset();
}

std::string CApplication::Text(const char* key) { return CStringTable::GetInstance().GetString(key); }

bool CApplication::Init() {
  // Two copies on one save folder would overwrite each other's progress:
  // the second one ends before it writes anything.
  if (!LockSaveFolder()) {
    RefuseSecondCopy();
    return false;
  }
  ReadWorkArea();
  if (mHGE) {
    mHGE->SetCallbackState(AfterToggleCallback, FullScreenChangeFunc);
    mHGE->SetCallbackState(BeforeToggleCallback, CanSwitchDisplayModeFunc);
  }
  mSwitchQuestionInstalled = mHGE != nullptr;
  ApplySettings();
  ApplyScriptLimits();
  SettingsApplied();

  if (!IsResolutionSupported()) {
    ShowWarningBox(Text(ERROR_CAPTION), Text(RESOLUTION_NOT_SUPPORTED));
    return false;
  }
  CheckForcedFullScreen();
  CheckForcedWindow();

  if (!CEngine::Init()) return false;

  GameLog::Instance().Debug("mDeviceWidth = " + FormatFloat(mDeviceWidth));
  GameLog::Instance().Debug("mDeviceHeight = " + FormatFloat(mDeviceHeight));

  if (!gRenderContext) gRenderContext = new CRenderContext();
  CRenderContext::SetApplicationContext(gRenderContext);

  // From now on the loop runs frames as fast as it can.
  mHGE->SetIntState(FrameRate, 0);
  return true;
}

bool CApplication::Run() {
  if (!mHGE) return false;
  mHGE->SeedRandom(0);
  return mHGE->System_Start();
}

// The client size of a maximised window: the desktop without its panels and
// the window's caption.
void CApplication::ReadWorkArea() { GetFullScreenClientSize(mWorkAreaWidth, mWorkAreaHeight); }

void CApplication::DisplayMessage(const std::string& caption, const std::string& text) {
  ShowWarningBox(caption, text);
}

// Before the settings: the string table is not read yet.
void CApplication::RefuseSecondCopy() {
  const std::string folder = port::os::paths::NativePath(mSaveFolder);
  // The running copy's log keeps its session: this copy only adds its rows.
  GameLog::Instance().JoinRunningLog(mSaveFolder);
  GameLog::Instance().Warning("The game is already running: its save folder " + (folder.empty() ? mSaveFolder : folder) +
                              " is in use. This copy ends.");
  GameLog::Instance().LeaveRunningLog();
  ShowWarningBox("Warning", "The game is already running.");
}

// "ScriptTimeLimit" in seconds and "ScriptMemoryLimit" in megabytes; 0 turns
// a limit off. "ScriptWatchdogGrace": the seconds the watchdog allows past
// the time limit, after a request to end and for the game's end; it cannot
// be turned off.
void CApplication::ApplyScriptLimits() {
  if (!mHGE) return;
  ScriptLimits::SetTimeBudget(ReadLimitSetting(*mHGE, kScriptTimeLimit));
  ScriptLimits::SetMemoryLimit(static_cast<std::size_t>(ReadLimitSetting(*mHGE, kScriptMemoryLimit) * (1 << 20)));
  ScriptWatchdog::SetGrace(ReadLimitSetting(*mHGE, kScriptWatchdogGrace));
}

void CApplication::ShowWarningBox(const std::string& caption, const std::string& text) {
  port::os::ShowMessageBox(caption, text, port::os::MessageBoxKind::Warning);
}

// --- display modes ---

bool CApplication::IsFullScreen() { return mHGE && !mHGE->GetBoolState(Windowed); }

void CApplication::SetWidescreen(bool on) {
  if (mHGE) mHGE->SetBoolState(ScaledFullScreen, on);
}

bool CApplication::IsScreenModeAvailable() {
  return !IsPortraitScreen() && IsDisplayMode32Supported(static_cast<int>(mScreenWidth),
                                                         static_cast<int>(mScreenHeight));
}

bool CApplication::IsResolutionSupported() {
  if (mScreenWidth <= mWorkAreaWidth && mScreenHeight <= mWorkAreaHeight) return true;
  if (IsScreenModeAvailable()) return true;
  GameLog::Instance().Error("Resolution is not supported.");
  return false;
}

void CApplication::CheckForcedFullScreen() {
  if (mForcingFullScreen) return;
  mWindowTooLarge = !(mScreenWidth <= mWorkAreaWidth && mScreenHeight <= mWorkAreaHeight);
  if (!mWindowTooLarge || IsFullScreen()) return;
  mForcingFullScreen = true;
  ShowWarningBox(Text(WARNING_CAPTION), Text(FORCING_FULLSCREEN));
  SetFullScreen(true, false);
  mForcingFullScreen = false;
}

void CApplication::CheckForcedWindow() {
  if (!IsFullScreen() || IsScreenModeAvailable()) return;
  ShowWarningBox(Text(WARNING_CAPTION), Text(FORCING_WINDOW));
  SetFullScreen(false, false);
}

void CApplication::SetFullScreen(bool fullScreen, bool silent) {
  if (!mHGE || fullScreen == IsFullScreen()) return;
  if (fullScreen && IsPortraitScreen()) {
    if (!silent) DisplayMessage(Text(WARNING_CAPTION), Text(FULLSCREEN_NOT_SUPPORTED));
    return;
  }
  if (!fullScreen && mWindowTooLarge) {
    if (!silent) DisplayMessage(Text(WARNING_CAPTION), Text(CANNOT_SWITCH_WINDOWED));
    return;
  }
  // The after-switch notification is not sent on this path.
  if (mSwitchQuestionInstalled && CanSwitchDisplayModeFunc()) {
    mHGE->SetBoolState(Windowed, !fullScreen);
  }
}

bool CApplication::CanSwitchDisplayMode() {
  if (IsFullScreen()) {
    if (!mWindowTooLarge) return true;
    DisplayMessage(Text(WARNING_CAPTION), Text(CANNOT_SWITCH_WINDOWED));
    return false;
  }
  if (!IsPortraitScreen()) return true;
  ShowWarningBox(Text(WARNING_CAPTION), Text(FULLSCREEN_NOT_SUPPORTED));
  return false;
}

bool CApplication::FullScreenChangeFunc() {
  if (CApplication* app = Application()) app->FullScreenChange();
  return false;
}

bool CApplication::CanSwitchDisplayModeFunc() {
  CApplication* app = Application();
  return app ? app->CanSwitchDisplayMode() : true;
}

// --- frame and focus ---

bool CApplication::Frame(float dt) {
  if (mCursor) mCursor->Update(dt);
  if (mTrackMouseNotOverWindow) UpdateCursorOutsideWindow();
  // Each Enter pressed with Alt held at that moment, however quickly both
  // were let go again.
  if (mHGE) {
    ForEachFrameKeyPress(*mHGE, [this](const InputEvent& press) {
      if (press.key == vk::Enter && (press.flags & InputAlt)) mHGE->ToggleFullScreen();
      return true;
    });
  }
  return false;
}

bool CApplication::FocusLost() {
  mCustomCursorShown = false;
  PauseWhatPlays();
  mDeviceLostOnFocusLoss = mHGE && mHGE->IsDeviceLost();
  return false;
}

bool CApplication::FocusGain() {
  mCustomCursorShown = true;
  if (mDisplayChangePending) {
    mDisplayChangePending = false;
  } else if (!mDeviceLostOnFocusLoss && !mQuit) {
    ReadWorkArea();
    if (IsResolutionSupported()) {
      CheckForcedFullScreen();
      CheckForcedWindow();
    } else {
      PerformExit();
      ShowWarningBox(Text(ERROR_CAPTION), Text(RESOLUTION_NOT_SUPPORTED));
    }
  }
  ResumeWhatPlays();
  return false;
}

// After the workstation is unlocked the display may still be changing; the
// next focus gain does not judge it.
bool CApplication::SuppressNextFocusCheck() {
  mDisplayChangePending = true;
  return false;
}

// Movies under an unpaused parent chain stop and the current music pauses
// while the window is out of focus. A movie without a parent, or under a
// paused one, is left as it is both ways.
namespace {
std::vector<ZOLTFramework::CMovieEntity*> MoviesPlayingOnScreens(EntityManager* manager) {
  std::vector<ZOLTFramework::CMovieEntity*> movies;
  if (!manager) return movies;
  for (ZOLTFramework::CEntity* entity : manager->GetEntities()) {
    auto* movie = dynamic_cast<ZOLTFramework::CMovieEntity*>(entity);
    if (movie && movie->GetParent() && !movie->GetParent()->IsPaused()) movies.push_back(movie);
  }
  return movies;
}
}  // namespace

void CApplication::PauseWhatPlays() {
  for (ZOLTFramework::CMovieEntity* movie : MoviesPlayingOnScreens(mEntityManager)) movie->Stop();
  if (mAudioManager) mAudioManager->PauseCurrentMusic();
}

void CApplication::ResumeWhatPlays() {
  if (mAudioManager) mAudioManager->ResumeCurrentMusic();
  for (ZOLTFramework::CMovieEntity* movie : MoviesPlayingOnScreens(mEntityManager)) movie->Go();
}

// --- desktop ---

void CApplication::Minimize() {
  auto* window = port::Services().window;
  if (window && window->Exists()) window->Minimise();
}

void CApplication::OpenUrlFromFile(const std::string& path) {
  FILE* file = port::os::paths::OpenFile(path, "r");
  if (!file) return;
  std::string word;
  int c;
  while ((c = std::fgetc(file)) != EOF && std::isspace(c)) {
  }
  for (; c != EOF && !std::isspace(c); c = std::fgetc(file)) word += static_cast<char>(c);
  std::fclose(file);
  if (!word.empty()) ShellOpen(word);
}

}  // namespace Kestrum
