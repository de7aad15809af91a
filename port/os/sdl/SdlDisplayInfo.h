#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "port/os/DisplayInfo.h"
#include "port/os/SdlSubsystem.h"

namespace port::os::sdl {

class SdlWindow;

// The D3D format of an SDL pixel format: the engine ranks modes by it.
int D3DFormatFromSdl(uint32_t sdlFormat);

// EDID bytes of the first connector (by name) under drmRoot whose "status"
// reads "connected"; empty when none has any.
std::vector<uint8_t> ReadConnectedEdid(const std::string& drmRoot);

class SdlDisplayInfo : public IDisplayInfo {
 public:
  explicit SdlDisplayInfo(const SdlWindow* window, std::string drmRoot = "/sys/class/drm");
  std::vector<DisplayMode> Modes() override;
  DisplayMode DesktopMode() override;
  Point ScreenSize() override;
  IntRect WorkArea() override;
  std::vector<uint8_t> Edid() override;

 private:
  bool HoldVideo();
  const SdlWindow* window_;
  std::string drmRoot_;
  std::unique_ptr<SdlSubsystem> video_;
};

}  // namespace port::os::sdl
