#pragma once
#include <memory>

#include "port/gfx/Device.h"

namespace port::os {
class SdlSubsystem;
}

namespace port::gfx {

// The adapter behind SDL's OpenGL, and GlDevice as its device.
class GlGraphics final : public IGraphics {
 public:
  GlGraphics();
  ~GlGraphics() override;
  GlGraphics(const GlGraphics&) = delete;
  GlGraphics& operator=(const GlGraphics&) = delete;

  Result GetAdapterInfo(AdapterInfo* out) override;
  Result CreateDevice(os::NativeWindow* window, const PresentParams& params,
                      std::unique_ptr<IDevice>* out) override;
  // Lets go of the library and the video subsystem held since the adapter's
  // question, when no device is going to come (the end of a run).
  void ReleaseLibrary();

 private:

  bool mKnown = false;
  AdapterInfo mInfo;
  // SDL's OpenGL library stays loaded from the adapter's question until the
  // first device exists, with the video subsystem it needs.
  std::unique_ptr<os::SdlSubsystem> mLibraryVideo;
};

}  // namespace port::gfx
