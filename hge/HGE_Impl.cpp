// Kernel life cycle, main loop, text log, timing and random numbers.
#include "hge/HGE_Impl.h"

#include <cstdio>
#include <cstring>

#include "hge/FramePacer.h"
#include "port/os/Clock.h"
#include "port/os/DisplayLoss.h"
#include "port/os/Events.h"
#include "port/os/Paths.h"
#include "port/os/SystemInfo.h"
#include "port/os/Termination.h"

// The single kernel object that CreateEngine hands out and Release deletes; Release resets it to
// null.
HGE_Impl* pHGE = nullptr;

namespace {
// Counts the references handed out by CreateEngine's own path; calls through a factory never
// change it.
int gRefCount = 0;
uint32_t gSeed = 0;  // one seed for the whole process

uint32_t Tick() {
  auto* clock = port::Services().clock;
  return clock ? clock->TickMs() : 0;
}

void Sleep1() {
  if (auto* clock = port::Services().clock) clock->SleepMs(1);
}

// A va_list can be walked only once, so the length is measured on a copy and the original fills
// the buffer. The extra byte holds vsnprintf's terminator and is cut off afterwards. A formatting
// error or an empty result gives an empty string.
std::string FormatV(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return std::string();
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(&text[0], text.size(), format, args);
  text.resize(static_cast<size_t>(n));
  return text;
}
}  // namespace

namespace {
EngineFactory gEngineFactory = nullptr;
}  // namespace

void SetEngineFactory(EngineFactory factory) { gEngineFactory = factory; }

// With a factory set, the factory alone decides. Otherwise only the exact ENGINE_VERSION is
// accepted. Repeated calls return the same object and each adds one reference.
HGE* CreateEngine(int version) {
  if (gEngineFactory) return gEngineFactory(version);
  if (version != ENGINE_VERSION) return nullptr;
  if (!pHGE) pHGE = new HGE_Impl();
  ++gRefCount;
  return pHGE;
}

HGE_Impl::HGE_Impl() {
  mAppPath = port::os::paths::ApplicationFolder();
  InstallLogSink();
}

HGE_Impl::~HGE_Impl() {
  SoundDone();
  GfxDone();
  RemoveLogSink();
}

// Only the release that brings the count to zero tears down the engine. After that call the
// pointer must not be used, because the object deletes itself.
void HGE_Impl::Release() {
  if (gRefCount > 0) --gRefCount;
  if (gRefCount > 0) return;
  if (mHasWindow) Shutdown();
  DetachAllPacks();
  if (pHGE == this) pHGE = nullptr;
  delete this;
}

// --- text log and errors ---

void HGE_Impl::WriteLogLine(const char* format, ...) {
  // Lines are dropped while the log has no path, so nothing written before the path is set reaches
  // the file.
  if (mLog.Path().empty() || !format) return;
  va_list args;
  va_start(args, format);
  const std::string line = FormatV(format, args);
  va_end(args);
  mLog.Write(line);
}

void HGE_Impl::PostError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  PostErrorV(format, args);
  va_end(args);
}

void HGE_Impl::PostErrorV(const char* format, va_list args) {
  // The text may hold file names; it is never used as a format again.
  mErrorText = FormatV(format, args);
  WriteLogLine("%s", mErrorText.c_str());
}

void HGE_Impl::LogWarning(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatV(format, args);
  va_end(args);
  WriteLogLine("-WARNING: %s", text.c_str());
}

const char* HGE_Impl::GetErrorText() { return mErrorText.c_str(); }

// The platform layer's diagnostics become rows of the text log once it is
// set; until then they go where they went before.
void HGE_Impl::InstallLogSink() {
  mSavedLogSink = port::CurrentLogSink();
  // The lambda captures this; the destructor's RemoveLogSink puts the earlier sink back. Before a
  // log path exists, lines go to that earlier sink or to stderr.
  port::SetLogSink([this](const std::string& line) {
    if (mLog.Path().empty()) {
      if (mSavedLogSink) mSavedLogSink(line);
      else std::fprintf(stderr, "%s\n", line.c_str());
      return;
    }
    static const char kWarning[] = "Warning: ";
    static const char kError[] = "Error: ";
    // The sizeof value minus 1 leaves out the terminating null, so 9 characters of "Warning: " are
    // matched and stripped. A line shorter than the prefix does not match, because compare checks
    // against the whole C string.
    if (line.compare(0, sizeof kWarning - 1, kWarning) == 0) {
      WriteLogLine("-WARNING: %s", line.c_str() + sizeof kWarning - 1);
    } else if (line.compare(0, sizeof kError - 1, kError) == 0) {
      WriteLogLine("ERORR: %s", line.c_str() + sizeof kError - 1);
    } else {
      WriteLogLine("%s", line.c_str());
    }
  });
  mLogSinkInstalled = true;
}

void HGE_Impl::RemoveLogSink() {
  if (!mLogSinkInstalled) return;
  port::SetLogSink(mSavedLogSink);
  mLogSinkInstalled = false;
}

// --- start and end ---

void HGE_Impl::WriteStartLines() {
  WriteLogLine("HGE Started..\n");
  // The high byte and the low byte are printed in hex, so 0x181 appears as 1.81.
  WriteLogLine("HGE version: %X.%X", ENGINE_VERSION >> 8, ENGINE_VERSION & 0xFF);
  // Zero-initialised, so the date prints as zeros when there is no clock service.
  port::os::LocalTime now{};
  if (auto* clock = port::Services().clock) now = clock->Now();
  WriteLogLine("Date: %02d.%02d.%d, %02d:%02d:%02d\n", now.day, now.month, now.year, now.hour,
               now.minute, now.second);
  WriteLogLine("Application: %s", mTitle.c_str());
  // Without a system service, these default values are what gets logged.
  port::os::OsVersion version;
  port::os::MemoryStatus memory;
  if (auto* system = port::Services().system) {
    version = system->Version();
    memory = system->Memory();
  }
  WriteLogLine("OS: Windows %ld.%ld.%ld", static_cast<long>(version.major),
               static_cast<long>(version.minor), static_cast<long>(version.build));
  WriteLogLine("Memory: %ldK total, %ldK free\n", static_cast<long>(memory.totalPhys / 1024),
               static_cast<long>(memory.availPhys / 1024));
}

void HGE_Impl::RefreshPowerStatus() {
  auto* system = port::Services().system;
  // -2 marks that the query is unavailable, whether it was never enabled or there is no system
  // service.
  mPowerStatus = (mPowerQueryAvailable && system) ? system->Power().value : -2;
}

bool HGE_Impl::System_Initiate() {
  mQuitPosted = false;
  WriteStartLines();

  ComputeWindowRects();
  // Failing here returns before any graphics or sound exist. Later failures call Shutdown, which
  // also destroys the window.
  if (!CreateMainWindow()) {
    PostError("Can't create window");
    return false;
  }
  // Lock notifications need no registration here; the window starts black.
  port::Services().window->Show();

  // A seed of 0 makes SeedRandom seed from the current tick.
  SeedRandom(0);

  mPowerQueryAvailable = port::Services().system != nullptr;
  RefreshPowerStatus();

  if (!GfxInit()) {
    Shutdown();
    return false;
  }
  // After the graphics, which give the window its place and size: the
  // cursor's position is read in client pixels.
  InputInit();
  if (!SoundInit()) {
    Shutdown();
    return false;
  }

  WriteLogLine("Init done.\n");

  mTime = 0.0f;
  mFps = 0.0f;
  mFrameStart = mFpsStart = Tick();
  mFramesCounted = 0;
  mLastDeltaMs = 0;

  mKeyboardHook = true;
  mLoopDepth = 0;
  // The display-lost handler is set only once initialisation succeeds. Shutdown removes it first,
  // so teardown cannot trigger it.
  port::os::SetDisplayLostHandler(&HGE_Impl::SaveOnLostDisplay);
  return true;
}

void HGE_Impl::Shutdown() {
  port::os::SetDisplayLostHandler(nullptr);
  mLog.WriteHeld();
  WriteLogLine("\nFinishing..");
  mKeyboardHook = false;
  mListing.clear();
  mListingNext = 0;
  ClearQueue();
  SoundDone();
  GfxDone();
  mPowerQueryAvailable = false;
  DestroyMainWindow();
  WriteLogLine("The End.");
  mLog.WriteHeld();
}

// --- main loop ---

bool HGE_Impl::System_Start() {
  if (!mHasWindow) {
    PostError("System_Start: System_Initiate wasn't called");
    return false;
  }
  if (!mFrameFunc) {
    PostError("System_Start: No frame function defined");
    return false;
  }

  // Counts nested System_Start calls. Only the outermost return marks the engine inactive and
  // resets the cursor.
  ++mLoopDepth;
  mActive = true;
  ApplyCursor();

  for (;;) {
    if (port::os::TerminationRequests() != mTerminationsSeen) EndOnTerminationRequest();
    // A closed window ends every loop level, not only the one that saw it.
    if (mQuitPosted) break;
    // With a parent window the host delivers messages: each call runs at most one frame and
    // returns at the break below.
    if (!mParentWindow) {
      port::os::PlatformMsg msg;
      auto* events = port::Services().events;
      // After each handled message the loop restarts, so all pending messages drain before a frame
      // runs.
      if (events && events->Poll(msg)) {
        WindowProc(msg);
        continue;
      }
    }

    RefreshMouseOver();

    if (!mActive && !mRunInBackground) {
      Sleep1();
      continue;
    }

    // Waits for the millisecond tick to change, so a frame's delta is never 0.
    uint32_t tick;
    do {
      tick = Tick();
    } while (tick == mFrameStart);
    // Unsigned subtraction stays correct when the 32-bit millisecond counter wraps.
    mLastDeltaMs = tick - mFrameStart;

    // A frame runs once the fixed delta plus the pacer's extra delay has passed. For example, 16
    // ms plus 2 ms needs 18 ms.
    if (mLastDeltaMs >= mFixedDeltaMs + mExtraDelayMs) {
      mDelta = static_cast<float>(mLastDeltaMs) / 1000.0f;
      // A stall longer than 0.2 s counts as one fixed step, or 0.01 s when no fixed step is set. A
      // 500 ms pause therefore does not jump the game time.
      if (mDelta > 0.2f) mDelta = mFixedDeltaMs ? static_cast<float>(mFixedDeltaMs) / 1000.0f : 0.01f;
      ++mFramesCounted;
      mTime += mDelta;

      tick = Tick();
      mFrameStart = tick;
      // The FPS is recomputed about every 500 ms. For example, 30 frames over 500 ms gives 60. The
      // power status is refreshed at the same pace.
      if (tick - mFpsStart >= 500) {
        mFps = static_cast<float>(mFramesCounted) * 1000.0f / static_cast<float>(tick - mFpsStart);
        mFramesCounted = 0;
        mFpsStart = tick;
        RefreshPowerStatus();
      }

      // A frame function returning true ends the loop before rendering.
      if (CallCallback(mFrameFunc)) break;
      if (mRenderFunc) mRenderFunc();

      if (mAdaptiveFrameDelay) {
        if (!mFramePacer) mFramePacer = std::make_unique<FramePacer>();
        mExtraDelayMs = mFramePacer->Update(Tick() - mFrameStart, mFixedDeltaMs);
      }

      if (mParentWindow) break;
      ClearQueue();
    } else if (mFixedDeltaMs != 0 && mLastDeltaMs + 3 < mFixedDeltaMs) {
      Sleep1();
    }

    // Fires once; setting the time to -1 disables it until it is scheduled again.
    if (mScheduledToggleTime > 0.0f && GetElapsedTime() >= mScheduledToggleTime) {
      ToggleFullScreen();
      mScheduledToggleTime = -1.0f;
    }
  }

  ClearQueue();
  if (--mLoopDepth == 0) {
    mActive = false;
    ApplyCursor();
  }
  return true;
}

// --- timing ---

float HGE_Impl::GetElapsedTime() { return mTime; }
float HGE_Impl::GetFrameDelta() { return mDelta; }
float HGE_Impl::GetFps() { return mFps; }

// --- random numbers ---

void HGE_Impl::SeedRandom(unsigned int seed) { gSeed = seed ? seed : Tick(); }

namespace {
uint32_t NextSeed() {
  // Linear congruential step; the arithmetic wraps modulo 2^32.
  gSeed = gSeed * 214013u + 2531011u;
  return gSeed;
}
}  // namespace

int HGE_Impl::RandomInt(int min, int max) {
  const uint32_t seed = NextSeed();
  // Folds the high bits into the low bits, because a linear congruential generator's low bits
  // repeat with short periods.
  const uint32_t mixed = seed ^ (seed >> 15);
  // Computed unsigned to avoid signed overflow. For example, min -5 and max 5 give a range of 11,
  // and the wrapped sum yields -5 to 5.
  const uint32_t range = static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u;
  // The full 32-bit range wraps to 0; every value is then in range.
  const uint32_t offset = range ? mixed % range : mixed;
  return static_cast<int>(static_cast<uint32_t>(min) + offset);
}

float HGE_Impl::RandomFloat(float min, float max) {
  const uint32_t seed = NextSeed();
  // seed >> 16 is 0 to 65535, and 65535 * 65537 = 4294967295, just below 2^32. The factor
  // therefore lies in [0, 1), and the result in [min, max).
  const double factor = static_cast<double>(seed >> 16) * 65537.0 / 4294967296.0;
  return static_cast<float>(min + (static_cast<double>(max) - min) * factor);
}
