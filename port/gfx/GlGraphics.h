#pragma once
#include "port/gfx/Device.h"

namespace port::gfx {

// The adapter behind SDL's OpenGL, and GlDevice as its device.
class GlGraphics final : public IGraphics {
 public:
  Result GetAdapterInfo(AdapterInfo* out) override;
  Result CreateDevice(os::NativeWindow* window, const PresentParams& params,
                      std::unique_ptr<IDevice>* out) override;

 private:
  bool mKnown = false;
  AdapterInfo mInfo;
};

}  // namespace port::gfx
