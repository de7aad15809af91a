#pragma once
#include "port/gfx/Device.h"
#include "port/gfx/fake/RecordingDevice.h"

namespace port::gfx::fake {

// The adapter of the fake: a fixed description and RecordingDevices.
class RecordingGraphics final : public IGraphics {
 public:
  RecordingGraphics();
  Result GetAdapterInfo(AdapterInfo* out) override;
  Result CreateDevice(os::NativeWindow* window, const PresentParams& params,
                      std::unique_ptr<IDevice>* out) override;

  AdapterInfo& info() { return mInfo; }
  void FailCreateDevice(bool on) { mFailCreate = on; }
  // The device made last (owned by the caller); null before the first.
  RecordingDevice* lastDevice() const { return mLast; }
  os::NativeWindow* lastWindow() const { return mLastWindow; }

 private:
  AdapterInfo mInfo;
  bool mFailCreate = false;
  RecordingDevice* mLast = nullptr;
  os::NativeWindow* mLastWindow = nullptr;
};

}  // namespace port::gfx::fake
