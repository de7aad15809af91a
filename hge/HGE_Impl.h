#pragma once
// The one engine-kernel object behind the HGE interface. Its implementation is
// split by concern: HGE_Impl.cpp (life cycle, loop, log, random numbers),
// HGE_Impl_States.cpp, HGE_Impl_Window.cpp (window procedure, display-mode
// switching), HGE_Impl_Input.cpp, HGE_Impl_Scale.cpp (client pixels and
// logical points), HGE_Impl_Sound.cpp, HGE_Impl_Graphics.cpp (device,
// modes, loss and restore, screenshots), HGE_Impl_GraphicsDraw.cpp (scenes,
// the batch, blending, clipping), HGE_Impl_GraphicsTextures.cpp (textures,
// render targets), HGE_Impl_Resources.cpp (ini file, resource files,
// packs, listings) and HGE_Impl_Platform.cpp.
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hge/HGE.h"
#include "hge/TextLog.h"
#include "port/os/Window.h"
#include "port/services.h"

class FramePacer;

namespace port::os {
class SharedLibrary;
struct KeyModifiers;
struct PlatformMsg;
}  // namespace port::os

class HGE_Impl final : public HGE {
 public:
  HGE_Impl();
  ~HGE_Impl() override;
  HGE_Impl(const HGE_Impl&) = delete;
  HGE_Impl& operator=(const HGE_Impl&) = delete;

  // --- HGE (slots 0-106) ---
  void Release() override;
  bool System_Initiate() override;
  void Shutdown() override;
  bool System_Start() override;
  const char* GetErrorText() override;
  void WriteLogLine(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  bool OpenUrl(const char* url) override;
  void SaveScreenshot(const char* fileName = nullptr) override;
  bool IsActive() override;
  bool IsDeviceLost() override;

  void SetBoolState(BoolState state, bool value) override;
  void SetCallbackState(CallbackState state, EngineCallback value) override;
  void SetWindowState(WindowState state, WindowHandle value) override;
  void SetIntState(IntState state, int value) override;
  void SetStringState(StringState state, const char* value) override;
  bool GetBoolState(BoolState state) override;
  EngineCallback GetCallbackState(CallbackState state) override;
  WindowHandle GetWindowState(WindowState state) override;
  int GetIntState(IntState state) override;
  const char* GetStringState(StringState state) override;

  void* LoadResourceFile(const char* name, uint32_t* size = nullptr) override;
  void FreeResourceFile(void* data) override;
  bool AttachPack(const char* file, const char* password = nullptr) override;
  void DetachPack(const char* file) override;
  void DetachAllPacks() override;
  char* MakeAppPath(const char* name = nullptr) override;
  char* ListFiles(const char* wildcard = nullptr) override;
  char* ListFolders(const char* wildcard = nullptr) override;
  void WriteIniInt(const char* section, const char* key, int value) override;
  int ReadIniInt(const char* section, const char* key, int defaultValue) override;
  void WriteIniFloat(const char* section, const char* key, float value) override;
  float ReadIniFloat(const char* section, const char* key, float defaultValue) override;
  void WriteIniString(const char* section, const char* key, const char* value) override;
  char* ReadIniString(const char* section, const char* key, const char* defaultValue) override;

  void SeedRandom(unsigned int seed) override;
  int RandomInt(int min, int max) override;
  float RandomFloat(float min, float max) override;
  float GetElapsedTime() override;
  float GetFrameDelta() override;
  float GetFps() override;

  SoundEffectHandle LoadSoundEffect(const char* nameOrData, uint32_t size = 0) override;
  void FreeSoundEffect(SoundEffectHandle effect) override;
  ChannelHandle PlaySoundEffect(SoundEffectHandle effect) override;
  ChannelHandle PlaySoundEffectEx(SoundEffectHandle effect, int volume = 100, int pan = 0,
                                  float pitch = 1.0f, bool loop = false) override;
  MusicHandle LoadMusic(const char* nameOrData, uint32_t size = 0) override;
  void FreeMusic(MusicHandle music) override;
  ChannelHandle PlayMusic(MusicHandle music, bool loop = true) override;
  void SetMusicAmplification(MusicHandle music, int amplification) override;
  int GetMusicAmplification(MusicHandle music) override;
  int GetMusicLength(MusicHandle music) override;
  void SetMusicPosition(MusicHandle music, int order, int row) override;
  bool GetMusicPosition(MusicHandle music, int* order, int* row) override;
  void SetMusicInstrumentVolume(MusicHandle music, int instrument, int volume) override;
  int GetMusicInstrumentVolume(MusicHandle music, int instrument) override;
  void SetMusicChannelVolume(MusicHandle music, int channel, int volume) override;
  int GetMusicChannelVolume(MusicHandle music, int channel) override;
  StreamHandle LoadStream(const char* nameOrData, uint32_t size = 0) override;
  void FreeStream(StreamHandle stream) override;
  ChannelHandle PlayStream(StreamHandle stream, bool loop = false) override;
  void SetChannelPanning(ChannelHandle channel, int pan) override;
  void SetChannelVolume(ChannelHandle channel, int volume) override;
  void SetChannelPitch(ChannelHandle channel, float pitch) override;
  void PauseChannel(ChannelHandle channel) override;
  void ResumeChannel(ChannelHandle channel) override;
  void StopChannel(ChannelHandle channel) override;
  void PauseAllChannels() override;
  void ResumeAllChannels() override;
  void StopAllChannels() override;
  bool IsChannelPlaying(ChannelHandle channel) override;
  float GetChannelLength(ChannelHandle channel) override;
  float GetChannelPosition(ChannelHandle channel) override;
  void SetChannelPosition(ChannelHandle channel, float seconds) override;
  void SlideChannel(ChannelHandle channel, float time, int volume, int pan = -101,
                    float pitch = -1.0f) override;
  bool IsChannelSliding(ChannelHandle channel) override;

  void GetMousePos(float* x, float* y) override;
  void SetMousePos(float x, float y) override;
  int GetMouseWheel() override;
  bool IsMouseOverWindow() override;
  bool WasKeyPressed(int key) override;
  bool WasKeyReleased(int key) override;
  bool IsKeyHeld(int key) override;
  const char* GetKeyName(int key) override;
  int GetLastKey() override;
  int GetLastChar() override;
  bool PopInputEvent(InputEvent* event) override;
  bool GetFrameInputEvent(int index, InputEvent* event) override;

  bool Gfx_BeginScene(RenderTargetHandle target = 0) override;
  void EndScene() override;
  void ClearScreen(uint32_t color) override;
  void DrawLine(float x1, float y1, float x2, float y2, uint32_t color = 0xFFFFFFFF,
                float z = 0.5f) override;
  void DrawTriangle(const TexturedTriangle* triangle) override;
  void DrawQuad(const TexturedQuad* quad) override;
  QuadVertex* BeginBatch(int kind, TextureHandle texture, TextureHandle secondTexture,
                         int blend, int* maxPrimitives = nullptr) override;
  void EndBatch(int count) override;
  void SetClipRect(int x = 0, int y = 0, int width = 0, int height = 0) override;
  void SetGlobalTransform(float x = 0.0f, float y = 0.0f, float dx = 0.0f, float dy = 0.0f,
                          float rotation = 0.0f, float hscale = 0.0f,
                          float vscale = 0.0f) override;

  RenderTargetHandle CreateRenderTarget(int width, int height,
                                        bool depthBuffer = false) override;
  void FreeRenderTarget(RenderTargetHandle target) override;
  TextureHandle GetRenderTargetTexture(RenderTargetHandle target) override;
  TextureHandle CreateTexture(int width, int height) override;
  TextureHandle LoadTexture(const char* nameOrData, uint32_t size = 0,
                            bool mipmap = false) override;
  void FreeTexture(TextureHandle texture) override;
  int GetTextureWidth(TextureHandle texture, bool sourceSize = false) override;
  int GetTextureHeight(TextureHandle texture, bool sourceSize = false) override;
  int GetTextureSize(TextureHandle texture, bool sourceSize = false) override;
  uint32_t* LockTexture(TextureHandle texture, bool readOnly = true, int x = 0, int y = 0,
                        int width = 0, int height = 0) override;
  void UnlockTexture(TextureHandle texture) override;

  bool ToggleFullScreen() override;

  // --- HGE_Impl only (slots 107-110) ---
  // Client (back-buffer) pixels <-> logical points; the identity outside
  // scaled full screen.
  virtual void ScreenToLogical(float* x, float* y);
  virtual void LogicalToScreen(float* x, float* y);
  // Sets the stored mouse position without moving the cursor.
  virtual void StoreMousePos(float x, float y);
  // The cursor shown over the window (0 = the system arrow).
  virtual void SetWindowCursor(CursorHandle cursor);

  // --- kernel-internal, shared by the implementation files ---

  // Posting an error: one log line and the last-error text.
  void PostError(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void PostErrorV(const char* format, va_list args);
  // A recoverable problem, such as a wrong argument from a caller: one
  // "-WARNING: " row in the text log.
  void LogWarning(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Scaled full screen (not windowed and ScaledFullScreen set): the uniform
  // scale and the borders of the logical screen in the device's pixels; 1, 0
  // and 0 in every other mode.
  float ScreenScale() const;
  int ScreenOffsetX() const;
  int ScreenOffsetY() const;
  bool IsScaledMode() const { return !mWindowed && mScaledFullScreen; }

  // The window procedure: one message from the event source.
  void WindowProc(const port::os::PlatformMsg& msg);

 private:
  // Life cycle and loop (HGE_Impl.cpp).
  void WriteStartLines();
  void RefreshPowerStatus();
  void InstallLogSink();
  void RemoveLogSink();
  void RunFrame(uint32_t tick);
  bool CallCallback(EngineCallback callback) { return callback ? callback() : false; }

  // Window (HGE_Impl_Window.cpp).
  void ComputeWindowRects();
  bool CreateMainWindow();
  void DestroyMainWindow();
  void PlaceWindow();
  void FocusChange(bool active);
  void CloseWindow();
  // A signal asked the program to end: the game saves as on its close box,
  // and every loop level ends, whatever the exit callback answers.
  void EndOnTerminationRequest();
  // The display is lost (port/os/DisplayLoss.h): the exit callback saves.
  static void SaveOnLostDisplay();
  void ApplyCursor();
  bool KeyboardHook();  // true when the key is swallowed
  bool ReplayWinTab();  // true when the keys were sent
  void RememberWindowedRect();

  // Input (HGE_Impl_Input.cpp).
  void InputInit();
  // Key 0 with a key down: a character typed without a key of its own.
  // `heldAtEvent`: the modifier keys when the event happened, when the
  // platform knows them; else the keyboard's state now.
  void QueueInputEvent(int type, int key, int flags, int chr, float x, float y, int wheel = 0,
                       const port::os::KeyModifiers* heldAtEvent = nullptr);
  void ClearQueue();
  void RefreshMouseOver();

  // Sound layer (HGE_Impl_Sound.cpp).
  bool SoundInit();
  void SoundDone();
  void SoundApplyVolumes();

  // Graphics device (HGE_Impl_Graphics.cpp). The window and state code calls
  // these; the graphics files own what lies beneath.
  bool GfxInit();                            // create the device (System_Initiate)
  void GfxDone();                            // release every graphics resource (Shutdown)
  bool GfxRestore();                         // after a mode change or resize
  bool GfxHasObject() const;                 // the graphics object exists
  bool GfxHasDevice() const;                 // the device exists
  bool GfxInScene() const;                   // a scene is being drawn
  bool GfxCanSwitchWindowed() const;         // all three parameter sets are valid
  bool GfxCanSwitchScaled() const;           // both full-screen parameter sets are valid
  // Warns in both logs that a switch to the target was refused, naming the
  // mode the display lacks (the window's among them when withWindow).
  void GfxReportRefusedSwitch(const char* target, bool withWindow);
  void GfxSelectModeSet();                   // current set and bpp follow the mode flags
  void GfxApplyFrameRate(int frameRate);     // present parameters for a new frame rate
  void GfxApplyTextureFilter();              // with a device
  void GfxApplyTextureClamp();               // with a device
  void GfxResize(int clientWidth, int clientHeight);  // child window resized
  // Beneath them (HGE_Impl_Graphics*.cpp).
  bool GfxFindFullScreenSet(int set, int width, int height);
  bool GfxCreateResources();
  void GfxReleaseResources();
  void GfxInitStates();
  void GfxSetProjection(int x, int y, int width, int height, float ox, float oy, float sx,
                        float sy, bool apply);
  void GfxSetScreenProjection(bool apply);
  bool GfxDeviceUsable() const;  // a device that is not lost
  void GfxFlush(bool endOfScene);
  void GfxApplyBlend(int blend);
  void GfxBindTexture(int stage, TextureHandle texture);
  void GfxReleaseTextureRecord(TextureHandle texture);

 public:
  // --- fields ---

  // Window and life cycle.
  bool mHasWindow = false;  // the main window exists
  bool mActive = false;
  bool mQuitPosted = false;  // sticky: every loop level ends once the window closed
  unsigned mTerminationsSeen = 0;  // requests to end the program acted on
  std::string mErrorText;
  std::string mAppPath;  // application folder, ending in a separator

  // Callback states 8-14 and 53-55.
  EngineCallback mFrameFunc = nullptr;
  EngineCallback mRenderFunc = nullptr;
  EngineCallback mFocusLostFunc = nullptr;
  EngineCallback mFocusGainFunc = nullptr;
  EngineCallback mGfxRestoreFunc = nullptr;
  EngineCallback mExitFunc = nullptr;
  EngineCallback mAfterToggleFunc = nullptr;
  EngineCallback mBeforeToggleFunc = nullptr;
  EngineCallback mLockFunc = nullptr;
  EngineCallback mUnlockFunc = nullptr;

  const char* mIcon = nullptr;  // not copied
  std::string mTitle = "HGE";

  int mDeviceWidth = 800, mDeviceHeight = 600;
  int mScreenWidth = 800, mScreenHeight = 600;
  int mScreenBpp = 32;
  bool mWindowed = false;
  bool mScaledFullScreen = false;
  bool mDepthBuffer = false;
  bool mTextureFilter = true;

  std::string mIniFile;  // empty = no ini file
  TextLog mLog;  // "app.log"

  bool mUseSound = true;
  int mSampleRate = 44100;
  int mEffectsVolume = 100, mTrackVolume = 100, mStreamVolume = 100;
  int mFrameRate = 0;
  bool mHideCursor = true;
  bool mRunInBackground = false;

  WindowHandle mParentWindow = nullptr;
  CursorHandle mCursor = 0;  // the system arrow

  std::mutex mResourceMutex;
  bool mTextureClamp = false;
  int mPowerStatus = -2;
  bool mPowerQueryAvailable = false;

  // Window rectangles of the three modes (client areas).
  port::os::IntRect mRectWindowed, mRectFullScreen, mRectScaled;
  bool mWindowedIsChild = false;

  // Graphics device, parameter sets, textures, render targets and the batch;
  // defined in HGE_Impl_GraphicsState.h (created by GfxInit, deleted by
  // GfxDone).
  struct GraphicsState;
  GraphicsState* mGfx = nullptr;

  // Input.
  std::vector<InputEvent> mFrameEvents;  // the frame's events, oldest first
  std::size_t mPopped = 0;                // how many PopInputEvent has taken
  uint8_t mKeyStates[256] = {};  // bit 0 went down, bit 1 went up, this frame
  int mLastKey = 0, mLastChar = 0;
  int mWheelSum = 0;
  float mMouseX = 0.0f, mMouseY = 0.0f;
  bool mMouseCaptured = false;
  bool mMouseOver = false;

  // Ini file, MakeAppPath, packs and folder listings (HGE_Impl_Resources.cpp).
  std::string mAppPathBuffer;
  std::string mIniStringBuffer;
  struct Pack {
    std::string path;  // absolute, upper case
    std::string password;
    std::string file;  // absolute, as given: the file that is opened
  };
  std::vector<Pack> mPacks;  // newest first
  std::vector<std::string> mListing;
  size_t mListingNext = 0;
  std::string mListingName;

  // Sound layer.
  struct SoundLibrary;
  SoundLibrary* mSound = nullptr;  // owned; null = not loaded

  // Timing.
  float mTime = 0.0f;
  float mDelta = 0.0f;
  uint32_t mFixedDeltaMs = 0;
  float mFps = 0.0f;
  uint32_t mFrameStart = 0;
  uint32_t mFpsStart = 0;
  uint32_t mLastDeltaMs = 0;
  int mFramesCounted = 0;
  bool mAdaptiveFrameDelay = false;
  uint32_t mExtraDelayMs = 0;
  int mLoopDepth = 0;

  bool mKeyboardHook = false;
  bool mLeftFullScreenForWinTab = false;
  float mScheduledToggleTime = -1.0f;
  std::unique_ptr<FramePacer> mFramePacer;

  // The platform layer's log sink that was installed before ours.
  bool mLogSinkInstalled = false;
  port::LogSink mSavedLogSink;
};

// The process's kernel (null when none).
extern HGE_Impl* pHGE;
