#pragma once
#include "port/os/DisplayInfo.h"

namespace port::os::fake {

// A display with the modes, desktop and EDID the test gives it. The default
// is a 1920x1080 desktop with a few 32-bit modes and no EDID.
class FakeDisplayInfo : public IDisplayInfo {
 public:
  FakeDisplayInfo() {
    for (auto [w, h] : {std::pair{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}}) {
      modes.push_back(Mode(w, h));
    }
    desktop = Mode(1920, 1080);
    workArea = IntRect{0, 0, 1920, 1040};
  }
  static DisplayMode Mode(int w, int h, int format = D3DFMT_X8R8G8B8, int bpp = 32) {
    DisplayMode m;
    m.width = w;
    m.height = h;
    m.format = format;
    m.bpp = bpp;
    m.refreshRate = 60;
    return m;
  }

  std::vector<DisplayMode> Modes() override { return modes; }
  DisplayMode DesktopMode() override { return desktop; }
  Point ScreenSize() override { return Point{desktop.width, desktop.height}; }
  IntRect WorkArea() override { return workArea; }
  std::vector<uint8_t> Edid() override { return edid; }

  std::vector<DisplayMode> modes;
  DisplayMode desktop;
  IntRect workArea;
  std::vector<uint8_t> edid;
};

}  // namespace port::os::fake
