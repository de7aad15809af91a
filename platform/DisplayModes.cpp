/*
 * Answers the application's display questions from the display service's list of modes, its screen
 * size and its work area, and also reports the processor's MMX/SSE support and whether the OS
 * major version is 6 or later. When a service is absent, each list is empty and each size is zero,
 * so every check returns false and ChooseFullscreenMode leaves its outputs unchanged. The
 * monitor's aspect comes from its native resolution, else from the largest mode. The full-screen
 * choice, the widescreen test and the start-up check all build on these queries.
 */
#include "platform/DisplayModes.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/SystemInfo.h"
#include "port/os/DisplayInfo.h"
#include "port/os/MessageBox.h"
#include "port/os/SystemInfo.h"
#include "port/services.h"

namespace {

using port::os::DisplayMode;

// An empty list without a display service, so callers need no null check of their own.
std::vector<DisplayMode> Modes() {
  auto* display = port::Services().display;
  return display ? display->Modes() : std::vector<DisplayMode>{};
}

// Either the bit count or one of the two 32-bit pixel formats is enough.
bool Is32Bit(const DisplayMode& mode) {
  return mode.bpp == 32 || mode.format == port::os::D3DFMT_X8R8G8B8 ||
         mode.format == port::os::D3DFMT_A8R8G8B8;
}

void ShowError(const std::string& title, const std::string& text) {
  port::os::ShowMessageBox(title, text, port::os::MessageBoxKind::Error);
}

}  // namespace

// The caller's width and height are the starting values; each stored pair has the larger side as
// width, so a 768 x 1024 mode is stored as 1024 x 768.
void GetLargestDisplayMode(int& width, int& height) {
  for (const DisplayMode& mode : Modes()) {
    if (mode.width > width || mode.height > height) {
      width = mode.width > mode.height ? mode.width : mode.height;
      height = mode.width > mode.height ? mode.height : mode.width;
    }
  }
}

float GetMonitorAspectRatio() {
  int width = 0, height = 0;
  if (GetMonitorNativeResolution(width, height) && height > 0) {
    return static_cast<float>(width) / static_cast<float>(height);
  }
  // The failed native lookup may have written partial values, so both are reset before the
  // fallback.
  width = height = 0;
  GetLargestDisplayMode(width, height);
  if (height <= 0) return 0.0f;
  return static_cast<float>(width) / static_cast<float>(height);
}

void ChooseFullscreenMode(float logicalWidth, float logicalHeight, float& width, float& height,
                          bool preferAspect) {
  const float monitor = GetMonitorAspectRatio();
  if (monitor == 0.0f) return;
  // A logical size at least as wide as the monitor is matched by width, otherwise by height:
  // 800x600 (1.33) on a 1.6 monitor compares heights.
  const bool byWidth = logicalWidth / logicalHeight >= monitor;
  // A zero height scores as far as the monitor's own aspect, which keeps the empty 0x0 start from
  // ever being chosen over a real mode.
  auto aspectDistance = [&](float w, float h) { return h == 0.0f ? monitor : std::fabs(monitor - w / h); };
  auto sizeDistance = [&](float w, float h) {
    return byWidth ? std::fabs(logicalWidth - w) : std::fabs(logicalHeight - h);
  };
  float bestWidth = 0.0f, bestHeight = 0.0f;
  for (const DisplayMode& mode : Modes()) {
    const float w = static_cast<float>(mode.width), h = static_cast<float>(mode.height);
    const float aspect = aspectDistance(w, h), bestAspect = aspectDistance(bestWidth, bestHeight);
    const float size = sizeDistance(w, h), bestSize = sizeDistance(bestWidth, bestHeight);
    const bool better = preferAspect ? (aspect < bestAspect || (aspect == bestAspect && size < bestSize))
                                     : (size < bestSize || (size == bestSize && aspect < bestAspect));
    if (better) {
      bestWidth = w;
      bestHeight = h;
    }
  }
  // No mode beat the empty start: a zero device size would break the scaling.
  if (bestWidth <= 0.0f || bestHeight <= 0.0f) return;
  width = bestWidth;
  height = bestHeight;
}

// The threshold sits just above 4/3, so a 4:3 monitor does not count as wide.
bool IsWidescreenMonitor() { return GetMonitorAspectRatio() > 1.3333334f; }

bool IsDisplayModeSupported(int width, int height) {
  for (const DisplayMode& mode : Modes()) {
    if (mode.width == width && mode.height == height) return true;
  }
  return false;
}

bool IsDisplayMode32Supported(int width, int height) {
  for (const DisplayMode& mode : Modes()) {
    if (mode.width == width && mode.height == height && Is32Bit(mode)) return true;
  }
  return false;
}

void GetScreenSize(int& width, int& height) {
  width = height = 0;
  if (auto* display = port::Services().display) {
    const port::os::Point size = display->ScreenSize();
    width = size.x;
    height = size.y;
  }
}

bool IsPortraitScreen() {
  int width = 0, height = 0;
  GetScreenSize(width, height);
  return width < height;
}

bool CheckDisplayResolution(int width, int height) {
  // Portrait is refused first, so its error box is the only one shown.
  if (IsPortraitScreen()) {
    ShowError("Portrait Mode", "The game cannot be run in Portrait mode.");
    return false;
  }
  if (!IsDisplayMode32Supported(width, height)) {
    ShowError("Initialization fail.", "The application requires screen resolution " +
                                          std::to_string(width) + " x " + std::to_string(height) + ".");
    return false;
  }
  return true;
}

void GetWorkAreaSize(int& width, int& height) {
  width = height = 0;
  if (auto* display = port::Services().display) {
    const port::os::IntRect area = display->WorkArea();
    width = area.Width();
    height = area.Height();
  }
}

void GetFullScreenClientSize(int& width, int& height) { GetWorkAreaSize(width, height); }

bool GetProcessorFeatures(bool& mmx, bool& sse) {
  mmx = sse = false;
  if (auto* system = port::Services().system) {
    const port::os::CpuInfo cpu = system->Cpu();
    mmx = cpu.mmx;
    sse = cpu.sse;
  }
  return mmx || sse;
}

bool IsVistaOrLater() {
  int major = 0, minor = 0;
  // Major version 6 or later counts; false when the version cannot be read.
  return GetOsVersionNumbers(major, minor) && major >= 6;
}
