/*
 * Answers display queries for display 0 through SDL, and reads the monitor's EDID from a DRM
 * directory in sysfs. Each SDL query first starts SDL's video subsystem once and keeps it; when
 * that fails, queries return no modes or a zero mode or rect. SDL formats are reported as D3D
 * formats so the engine can rank modes.
 */
#include "port/os/sdl/SdlDisplayInfo.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "port/os/sdl/SdlWindow.h"

namespace port::os::sdl {

namespace fs = std::filesystem;

// Formats other than the five listed give D3DFMT_UNKNOWN.
int D3DFormatFromSdl(uint32_t f) {
  switch (f) {
    case SDL_PIXELFORMAT_RGB888: return D3DFMT_X8R8G8B8;  // also XRGB8888
    case SDL_PIXELFORMAT_ARGB8888: return D3DFMT_A8R8G8B8;
    case SDL_PIXELFORMAT_RGB565: return D3DFMT_R5G6B5;
    case SDL_PIXELFORMAT_RGB555: return D3DFMT_X1R5G5B5;  // also XRGB1555
    case SDL_PIXELFORMAT_ARGB1555: return D3DFMT_A1R5G5B5;
  }
  return D3DFMT_UNKNOWN;
}

std::vector<uint8_t> ReadConnectedEdid(const std::string& drmRoot) {
  std::vector<fs::path> connectors;
  std::error_code ec;
  // An error opening or stepping through the directory ends the scan with what was found so far.
  for (fs::directory_iterator it(drmRoot, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // "card0-HDMI-A-1" and the like; "card0" itself is the device.
    if (name.rfind("card", 0) == 0 && name.find('-') != std::string::npos) {
      connectors.push_back(it->path());
    }
  }
  // Sorting by path makes the choice stable: card0-DP-1 is tried before card0-HDMI-A-1.
  std::sort(connectors.begin(), connectors.end());
  for (const fs::path& c : connectors) {
    std::ifstream status(c / "status");
    std::string word;
    // Only the first word of status counts; a connector whose status cannot be read is skipped.
    if (!(status >> word) || word != "connected") continue;
    std::ifstream edid(c / "edid", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(edid)),
                               std::istreambuf_iterator<char>());
    // A connected connector with an empty edid file is passed over for the next.
    if (!bytes.empty()) return bytes;
  }
  return {};
}

SdlDisplayInfo::SdlDisplayInfo(const SdlWindow* window, std::string drmRoot)
    : window_(window), drmRoot_(std::move(drmRoot)) {}

bool SdlDisplayInfo::HoldVideo() {
  if (!video_) video_ = std::make_unique<SdlSubsystem>(SdlSubsystem::Video);
  return video_->Ok();
}

namespace {
DisplayMode FromSdl(const SDL_DisplayMode& m) {
  DisplayMode d;
  d.width = m.w;
  d.height = m.h;
  d.format = D3DFormatFromSdl(m.format);
  // Bytes, not bits: a 24-bit X server mode is stored as X8R8G8B8.
  d.bpp = SDL_BYTESPERPIXEL(m.format) * 8;
  d.refreshRate = m.refresh_rate;
  return d;
}
}  // namespace

std::vector<DisplayMode> SdlDisplayInfo::Modes() {
  std::vector<DisplayMode> modes;
  if (!HoldVideo()) return modes;
  const int n = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode m{};
    // Drivers without a mode list report one 0x0 mode, which is none.
    if (SDL_GetDisplayMode(0, i, &m) == 0 && m.w > 0 && m.h > 0) modes.push_back(FromSdl(m));
  }
  return modes;
}

DisplayMode SdlDisplayInfo::DesktopMode() {
  SDL_DisplayMode m{};
  if (!HoldVideo() || SDL_GetDesktopDisplayMode(0, &m) != 0) return DisplayMode{};
  return FromSdl(m);
}

Point SdlDisplayInfo::ScreenSize() {
  const DisplayMode d = DesktopMode();
  return Point{d.width, d.height};
}

IntRect SdlDisplayInfo::WorkArea() {
  SDL_Rect r{};
  if (!HoldVideo() || SDL_GetDisplayUsableBounds(0, &r) != 0) return IntRect{};
  // The bottom moves up by the window's top border, e.g. bounds 0,0 1920×1040 with a 30-pixel
  // border give bottom 1010; a failed border query counts as 0.
  int top = 0;
  if (window_ && window_->Handle() &&
      SDL_GetWindowBordersSize(window_->Handle(), &top, nullptr, nullptr, nullptr) != 0) {
    top = 0;
  }
  return IntRect{r.x, r.y, r.x + r.w, r.y + r.h - top};
}

std::vector<uint8_t> SdlDisplayInfo::Edid() { return ReadConnectedEdid(drmRoot_); }

}  // namespace port::os::sdl
