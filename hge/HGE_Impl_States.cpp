// The numbered state families through which the application configures the
// kernel. Numbers a family does not know are refused with a log row.
#include <cstdio>

#include "hge/HGE_Impl.h"
#include "port/os/Paths.h"
#include "port/os/Window.h"

namespace {
// Titles longer than this many characters are cut to this length in SetStringState.
constexpr size_t kMaxTitle = 255;

// Null when the platform offers no window service, so every caller checks it before use.
port::os::IWindowBackend* Window() { return port::Services().window; }
}  // namespace

// Every case returns, so the warning after the switch is reached only for a number outside the
// listed states. Settings tied to the device are either stored for its creation or applied to it
// live, case by case.
void HGE_Impl::SetBoolState(BoolState state, bool value) {
  switch (state) {
    case Windowed:
      // No switch while a scene is being drawn or while the kernel lives inside a parent window;
      // the request is dropped without a log row.
      if (GfxInScene() || mParentWindow) return;
      // Before the device exists only the flag is stored, and it decides the mode the device is
      // made in.
      if (!GfxHasDevice()) {
        mWindowed = value;
        return;
      }
      if (value == mWindowed) return;
      if (!GfxCanSwitchWindowed()) {
        GfxReportRefusedSwitch(value ? "a window" : "full screen", true);
        return;
      }
      // Tested before the flag changes: the window's current place is kept only when leaving
      // windowed mode, so that a later return to windowed mode restores it.
      if (mWindowed) RememberWindowedRect();
      mWindowed = value;
      // The order matters: the mode set is chosen from the changed flag, the device is restored
      // with it, and only then is the window resized and moved to match.
      GfxSelectModeSet();
      GfxRestore();
      PlaceWindow();
      return;
    case DepthBuffer:
      // Fixed once the device exists; later requests are ignored silently.
      if (!GfxHasDevice()) mDepthBuffer = value;
      return;
    case TextureFilter:
      mTextureFilter = value;
      if (GfxHasDevice()) GfxApplyTextureFilter();
      return;
    case UseSound:
      if (value == mUseSound) return;
      mUseSound = value;
      // Without a window the flag is only recorded; the sound system is started or stopped here
      // only when a window exists.
      if (mHasWindow) {
        if (value) SoundInit();
        else SoundDone();
      }
      return;
    case RunInBackground:
      mRunInBackground = value;
      return;
    case HideCursor:
      mHideCursor = value;
      // Takes effect at once: the cursor is hidden only while the kernel is active and this flag
      // is set.
      ApplyCursor();
      return;
    case UnusedBoolState7:
      return;
    case ScaledFullScreen:
      // Only a live full-screen device switches at once; in windowed mode, or before the device
      // exists, the flag is just stored for the next time a full-screen mode is chosen.
      if (GfxHasDevice() && !mWindowed) {
        if (value == mScaledFullScreen) return;
        if (!GfxCanSwitchScaled()) {
          GfxReportRefusedSwitch(value ? "scaled full screen" : "plain full screen", false);
          return;
        }
        mScaledFullScreen = value;
        GfxSelectModeSet();
        GfxRestore();
        PlaceWindow();
        return;
      }
      mScaledFullScreen = value;
      return;
    case TextureClamp:
      if (value == mTextureClamp) return;
      mTextureClamp = value;
      if (GfxHasDevice()) GfxApplyTextureClamp();
      return;
    case AdaptiveFrameDelay:
      mAdaptiveFrameDelay = value;
      // Switching it off also drops any extra delay already built up, so frame timing returns to
      // the plain rate at once.
      if (!value) mExtraDelayMs = 0;
      return;
  }
  LogWarning("SetBoolState: unknown state %d", static_cast<int>(state));
}

// Each number maps to one stored callback; a null value clears it.
void HGE_Impl::SetCallbackState(CallbackState state, EngineCallback value) {
  switch (state) {
    case FrameCallback: mFrameFunc = value; return;
    case RenderCallback: mRenderFunc = value; return;
    case FocusLostCallback: mFocusLostFunc = value; return;
    case FocusGainCallback: mFocusGainFunc = value; return;
    case GraphicsRestoreCallback: mGfxRestoreFunc = value; return;
    case ExitCallback: mExitFunc = value; return;
    case AfterToggleCallback: mAfterToggleFunc = value; return;
    case BeforeToggleCallback: mBeforeToggleFunc = value; return;
    case WorkstationLockCallback: mLockFunc = value; return;
    case WorkstationUnlockCallback: mUnlockFunc = value; return;
  }
  LogWarning("SetCallbackState: unknown state %d", static_cast<int>(state));
}

void HGE_Impl::SetWindowState(WindowState state, WindowHandle value) {
  switch (state) {
    case ParentWindow:
      // Taken only before the window is created; afterwards the parent cannot change.
      if (!mHasWindow) mParentWindow = value;
      return;
    case WindowHandleState:
      return;  // read only
  }
  LogWarning("SetWindowState: unknown state %d", static_cast<int>(state));
}

void HGE_Impl::SetIntState(IntState state, int value) {
  switch (state) {
    case ScreenWidth:
      // The screen and device sizes and the colour depth are fixed once the device exists.
      if (!GfxHasDevice()) mScreenWidth = value;
      return;
    case ScreenHeight:
      if (!GfxHasDevice()) mScreenHeight = value;
      return;
    case ScreenBpp:
      if (!GfxHasDevice()) mScreenBpp = value;
      return;
    case SampleRate:
      // Taken only before the sound object exists.
      if (!mSound) mSampleRate = value;
      return;
    case EffectsVolume:
      // Volumes are stored and pushed to the sound system at once.
      mEffectsVolume = value;
      SoundApplyVolumes();
      return;
    case TrackVolume:
      mTrackVolume = value;
      SoundApplyVolumes();
      return;
    case StreamVolume:
      mStreamVolume = value;
      SoundApplyVolumes();
      return;
    case FrameRate:
      // Ignored while a scene is being drawn.
      if (GfxInScene()) return;
      // Waiting for the vertical retrace (-1) or not is a present parameter:
      // the device is reset when the sign changes.
      if (GfxHasDevice() && ((mFrameRate < 0) != (value < 0))) {
        GfxApplyFrameRate(value);
        GfxRestore();
      }
      mFrameRate = value;
      // Integer milliseconds per frame: 60 gives 1000 / 60 = 16 and 30 gives 33, while zero or a
      // negative rate gives 0, no fixed step. Going from 60 to 30 keeps the sign, so the device is
      // not reset; going from 60 to -1 resets it.
      mFixedDeltaMs = value > 0 ? static_cast<uint32_t>(1000 / value) : 0;
      return;
    case PowerStatus:
      return;  // read only
    case DeviceWidth:
      if (!GfxHasDevice()) mDeviceWidth = value;
      return;
    case DeviceHeight:
      if (!GfxHasDevice()) mDeviceHeight = value;
      return;
  }
  LogWarning("SetIntState: unknown state %d", static_cast<int>(state));
}

void HGE_Impl::SetStringState(StringState state, const char* value) {
  switch (state) {
    case IconName:
      // The window's icon changes at once when a window exists; a null name is passed to it as an
      // empty one.
      mIcon = value;
      if (mHasWindow && Window()) Window()->SetIcon(value ? value : "");
      return;
    case Title:
      // A null title becomes an empty one; a 300-character title keeps its first 255 characters.
      mTitle = value ? value : "";
      if (mTitle.size() > kMaxTitle) mTitle.resize(kMaxTitle);
      if (mHasWindow && Window()) Window()->SetTitle(mTitle);
      return;
    case IniFile:
      if (!value) {
        mIniFile.clear();
      } else {
        // The name goes through MakeAppPath; a null result leaves no ini file, just as a null name
        // does.
        const char* path = MakeAppPath(value);
        mIniFile = path ? path : "";
      }
      return;
    case LogFile: {
      if (!value) {
        // A null name closes the log after writing out what it still held back.
        mLog.Close();
        return;
      }
      // A new log starts empty; one that cannot be written is switched off.
      const char* path = MakeAppPath(value);
      // A name MakeAppPath cannot resolve is opened as an empty path, which TextLog::Open refuses,
      // leaving no log.
      mLog.Open(path ? path : "");
      return;
    }
  }
  LogWarning("SetStringState: unknown state %d", static_cast<int>(state));
}

bool HGE_Impl::GetBoolState(BoolState state) {
  switch (state) {
    case Windowed: return mWindowed;
    case DepthBuffer: return mDepthBuffer;
    case TextureFilter: return mTextureFilter;
    case UseSound: return mUseSound;
    case RunInBackground: return mRunInBackground;
    case HideCursor: return mHideCursor;
    case ScaledFullScreen: return mScaledFullScreen;
    case TextureClamp: return mTextureClamp;
    case UnusedBoolState7:
    case AdaptiveFrameDelay:
      return false;  // known numbers that read false
  }
  LogWarning("GetBoolState: unknown state %d", static_cast<int>(state));
  return false;
}

EngineCallback HGE_Impl::GetCallbackState(CallbackState state) {
  switch (state) {
    case FrameCallback: return mFrameFunc;
    case RenderCallback: return mRenderFunc;
    case FocusLostCallback: return mFocusLostFunc;
    case FocusGainCallback: return mFocusGainFunc;
    case ExitCallback: return mExitFunc;
    case GraphicsRestoreCallback:
    case AfterToggleCallback:
    case BeforeToggleCallback:
    case WorkstationLockCallback:
    case WorkstationUnlockCallback:
      return nullptr;  // settable, but never read back
  }
  LogWarning("GetCallbackState: unknown state %d", static_cast<int>(state));
  return nullptr;
}

WindowHandle HGE_Impl::GetWindowState(WindowState state) {
  switch (state) {
    case WindowHandleState:
      // Null while no window exists or the window service is missing.
      return mHasWindow && Window() ? Window()->Native() : nullptr;
    case ParentWindow:
      return mParentWindow;
  }
  LogWarning("GetWindowState: unknown state %d", static_cast<int>(state));
  return nullptr;
}

int HGE_Impl::GetIntState(IntState state) {
  switch (state) {
    case ScreenWidth: return mScreenWidth;
    case ScreenHeight: return mScreenHeight;
    case ScreenBpp: return mScreenBpp;
    case SampleRate: return mSampleRate;
    case EffectsVolume: return mEffectsVolume;
    case TrackVolume: return mTrackVolume;
    case StreamVolume: return mStreamVolume;
    case FrameRate: return mFrameRate;
    case PowerStatus: return mPowerStatus;
    case DeviceWidth: return mDeviceWidth;
    case DeviceHeight: return mDeviceHeight;
  }
  LogWarning("GetIntState: unknown state %d", static_cast<int>(state));
  return 0;
}

const char* HGE_Impl::GetStringState(StringState state) {
  switch (state) {
    case IconName: return mIcon;
    case Title: return mTitle.c_str();
    // An empty ini or log path reads back as null, never as an empty string.
    case IniFile: return mIniFile.empty() ? nullptr : mIniFile.c_str();
    case LogFile: return mLog.Path().empty() ? nullptr : mLog.Path().c_str();
  }
  LogWarning("GetStringState: unknown state %d", static_cast<int>(state));
  return nullptr;
}
