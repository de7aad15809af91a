#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "port/os/Window.h"

namespace port::os {

// Direct3D 8 format numbers, as the engine ranks them.
enum D3DFormat : int {
  D3DFMT_UNKNOWN = 0,
  D3DFMT_R8G8B8 = 20,
  D3DFMT_A8R8G8B8 = 21,
  D3DFMT_X8R8G8B8 = 22,
  D3DFMT_R5G6B5 = 23,
  D3DFMT_X1R5G5B5 = 24,
  D3DFMT_A1R5G5B5 = 25,
  D3DFMT_A4R4G4B4 = 26,
};

struct DisplayMode {
  int width = 0, height = 0;
  int format = D3DFMT_UNKNOWN;
  int bpp = 0;
  int refreshRate = 0;
};

class IDisplayInfo {
 public:
  virtual ~IDisplayInfo() = default;
  virtual std::vector<DisplayMode> Modes() = 0;
  virtual DisplayMode DesktopMode() = 0;
  virtual Point ScreenSize() = 0;
  virtual IntRect WorkArea() = 0;
  // EDID block of the first connected monitor; empty when unknown.
  virtual std::vector<uint8_t> Edid() = 0;
};

}  // namespace port::os
