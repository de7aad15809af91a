// The kernel's window: creation, the window procedure, focus, the cursor,
// switching between window and full screen, and the Win+Tab path.
#include "hge/HGE_Impl.h"

#include <string>

#include "platform/GameLog.h"
#include "port/os/DisplayInfo.h"
#include "port/os/Events.h"
#include "port/os/Termination.h"
#include "port/os/Window.h"

namespace {
using port::os::IntRect;
using port::os::PlatformMsg;

// The task-switcher rule applies from major version 6 of the system on; every
// desktop this build runs on counts as such.
constexpr int kSystemMajorVersion = 6;

port::os::IWindowBackend* Window() { return port::Services().window; }
}  // namespace

bool HGE_Impl::IsActive() { return mActive; }

void HGE_Impl::SetWindowCursor(CursorHandle cursor) {
  mCursor = cursor;
  ApplyCursor();
}

// Rectangles are client areas; the window manager adds the frame.
void HGE_Impl::ComputeWindowRects() {
  int desktopWidth = 0, desktopHeight = 0;
  if (auto* display = port::Services().display) {
    const auto desktop = display->DesktopMode();
    desktopWidth = desktop.width;
    desktopHeight = desktop.height;
  }
  const int left = (desktopWidth - mScreenWidth) / 2;
  const int top = (desktopHeight - mScreenHeight) / 2;
  mRectWindowed = IntRect{left, top, left + mScreenWidth, top + mScreenHeight};
  mRectFullScreen = IntRect{0, 0, mScreenWidth, mScreenHeight};
  mRectScaled = IntRect{0, 0, mDeviceWidth, mDeviceHeight};
  mWindowedIsChild = mParentWindow != nullptr;
  if (mWindowedIsChild) {
    mRectWindowed = IntRect{0, 0, mScreenWidth, mScreenHeight};
    mWindowed = true;
  }
}

bool HGE_Impl::CreateMainWindow() {
  auto* window = Window();
  if (!window || !port::Services().events || !port::Services().clock) return false;
  // Full-screen windows are created hidden at their target size and placed
  // once the device exists.
  const IntRect& rect =
      mWindowed ? mRectWindowed : (mScaledFullScreen ? mRectScaled : mRectFullScreen);
  if (!window->Create(mTitle, rect.Width(), rect.Height())) return false;
  mHasWindow = true;
  if (mIcon) window->SetIcon(mIcon);
  return true;
}

void HGE_Impl::DestroyMainWindow() {
  if (!mHasWindow) return;
  if (auto* window = Window()) window->Destroy();
  mHasWindow = false;
}

void HGE_Impl::PlaceWindow() {
  auto* window = Window();
  if (!mHasWindow || !window) return;
  if (mWindowed) {
    window->SetMode(port::os::WindowMode::Windowed, mRectWindowed, false);
  } else if (mScaledFullScreen) {
    window->SetMode(port::os::WindowMode::ScaledFullScreen, mRectScaled, true);
  } else {
    window->SetMode(port::os::WindowMode::FullScreen, mRectFullScreen, true);
  }
}

// Leaving windowed mode: the window's current place becomes the windowed
// rectangle, so that coming back puts it where the player left it.
void HGE_Impl::RememberWindowedRect() {
  auto* window = Window();
  if (!mHasWindow || !window || mWindowedIsChild) return;
  const auto origin = window->ClientToScreen(port::os::Point{0, 0});
  const auto size = window->ClientSize();
  if (size.x <= 0 || size.y <= 0) return;
  mRectWindowed = IntRect{origin.x, origin.y, origin.x + size.x, origin.y + size.y};
}

void HGE_Impl::FocusChange(bool active) {
  mActive = active;
  ApplyCursor();
  if (active) {
    if (mFocusGainFunc) mFocusGainFunc();
  } else {
    if (mFocusLostFunc) mFocusLostFunc();
  }
}

// No cursor over the client area while active with HideCursor set; the
// stored cursor everywhere else.
void HGE_Impl::ApplyCursor() {
  auto* window = Window();
  if (!mHasWindow || !window) return;
  window->ShowCursor(!(mActive && mHideCursor));
  window->SetCursor(mCursor);
}

// Destroying the window posts the quit message. The window itself lives on,
// hidden, until Shutdown: the graphics device dies with it.
void HGE_Impl::CloseWindow() {
  mActive = false;
  if (auto* window = Window()) window->Hide();
  mQuitPosted = true;
}

void HGE_Impl::EndOnTerminationRequest() {
  mTerminationsSeen = port::os::TerminationRequests();
  const int signal = port::os::TerminationSignal();
  WriteLogLine("Signal %d: the game ends.", signal);
  GameLog::Instance().Info("The game ends on a request from the system (signal " + std::to_string(signal) + ").");
  if (mExitFunc) mExitFunc();
  CloseWindow();
}

void HGE_Impl::SaveOnLostDisplay() {
  if (!pHGE) return;
  GameLog::Instance().Warning("The connection to the display is lost: the game saves and ends.");
  if (pHGE->mExitFunc) pHGE->mExitFunc();
}

void HGE_Impl::WindowProc(const PlatformMsg& msg) {
  auto* window = Window();
  switch (msg.type) {
    case PlatformMsg::Close:
      // The close box (or the desktop asking): the exit callback may refuse.
      if (mExitFunc && !mExitFunc()) return;
      CloseWindow();
      return;

    case PlatformMsg::Activate: {
      const bool activated = msg.active && !msg.minimized;
      if (GfxHasObject() && activated != mActive) FocusChange(activated);
      if (activated) {
        // Back from the task switcher: return to full screen a second later.
        mScheduledToggleTime =
            (mLeftFullScreenForWinTab && mWindowed) ? GetElapsedTime() + 1.0f : -1.0f;
      } else {
        if (mLeftFullScreenForWinTab && mWindowed && mScheduledToggleTime > 0.0f && window) {
          window->Minimise();
        }
        mScheduledToggleTime = -1.0f;
      }
      return;
    }

    case PlatformMsg::Size:
      if (GfxHasObject() && mParentWindow) GfxResize(msg.x, msg.y);
      return;

    case PlatformMsg::Paint:
      // In full screen nothing is drawn here.
      if (GfxHasObject() && GfxHasDevice() && mRenderFunc && mWindowed) mRenderFunc();
      return;

    case PlatformMsg::KeyDown:
      if (msg.vk == vk::LeftWin || msg.vk == vk::RightWin) return;
      QueueInputEvent(InputKeyDown, msg.vk, msg.repeat ? InputRepeat : 0, msg.ch, -1.0f, -1.0f, 0,
                      &msg.modifiers);
      return;

    case PlatformMsg::SysKeyDown:
      if (msg.vk == vk::F4) {
        if (mExitFunc && !mExitFunc()) return;
        CloseWindow();
        return;
      }
      QueueInputEvent(InputKeyDown, msg.vk, msg.repeat ? InputRepeat : 0, msg.ch, -1.0f, -1.0f, 0,
                      &msg.modifiers);
      return;

    case PlatformMsg::KeyUp:
    case PlatformMsg::SysKeyUp:
      QueueInputEvent(InputKeyUp, msg.vk, 0, msg.ch, -1.0f, -1.0f, 0, &msg.modifiers);
      return;

    case PlatformMsg::Char:
      // A key down of no key, so that every reader of typed characters sees it.
      if (msg.ch) QueueInputEvent(InputKeyDown, 0, 0, msg.ch, -1.0f, -1.0f);
      return;

    case PlatformMsg::MouseMove:
      QueueInputEvent(InputMouseMove, 0, 0, 0, static_cast<float>(msg.x),
                      static_cast<float>(msg.y));
      return;

    case PlatformMsg::ButtonDown:
      QueueInputEvent(InputMouseDown, msg.vk, 0, 0, static_cast<float>(msg.x),
                      static_cast<float>(msg.y));
      return;

    case PlatformMsg::ButtonUp:
      QueueInputEvent(InputMouseUp, msg.vk, 0, 0, static_cast<float>(msg.x),
                      static_cast<float>(msg.y));
      return;

    case PlatformMsg::DoubleClick:
      QueueInputEvent(InputMouseDown, msg.vk, InputRepeat, 0, static_cast<float>(msg.x),
                      static_cast<float>(msg.y));
      return;

    case PlatformMsg::Wheel:
      QueueInputEvent(InputMouseWheel, 0, 0, 0, static_cast<float>(msg.x),
                      static_cast<float>(msg.y), msg.wheel / 120);
      return;

    case PlatformMsg::Lock:
      if (mLockFunc) mLockFunc();
      return;

    case PlatformMsg::Unlock:
      if (mUnlockFunc) mUnlockFunc();
      return;

    case PlatformMsg::WinTab:
      // Whether swallowed or passed on, the key belongs to the desktop.
      if (mKeyboardHook) KeyboardHook();
      return;

    case PlatformMsg::None:
      return;
  }
}

bool HGE_Impl::ToggleFullScreen() {
  mScheduledToggleTime = -1.0f;
  mLeftFullScreenForWinTab = false;
  if (mBeforeToggleFunc && !mBeforeToggleFunc()) return false;
  SetBoolState(Windowed, !GetBoolState(Windowed));
  if (mAfterToggleFunc) mAfterToggleFunc();
  return true;
}

// Win+Tab in full screen: leave full screen so that the task switcher can
// show, and hand the keys back to the desktop.
bool HGE_Impl::KeyboardHook() {
  if (!mActive) return false;
  auto* keyboard = port::Services().keyboard;
  const bool winDown =
      keyboard && (keyboard->IsDown(vk::LeftWin) || keyboard->IsDown(vk::RightWin));
  if (!winDown || kSystemMajorVersion < 6) return false;
  if (mWindowed) return false;
  if (ToggleFullScreen() && ReplayWinTab()) mLeftFullScreenForWinTab = true;
  return true;
}

bool HGE_Impl::ReplayWinTab() {
  auto* keyboard = port::Services().keyboard;
  auto* events = port::Services().events;
  const auto anyState = [keyboard](int key) {
    return keyboard && (keyboard->IsDown(key) || keyboard->IsToggled(key));
  };
  const bool left = anyState(vk::LeftWin);
  if (!left && !anyState(vk::RightWin)) {
    // The Windows key is up already: back to full screen, nothing to replay.
    ToggleFullScreen();
    return false;
  }
  const int keys[2] = {left ? vk::LeftWin : vk::RightWin, vk::Tab};
  return events && events->SendKeys(keys, 2);
}
