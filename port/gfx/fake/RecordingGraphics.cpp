/*
 * Acts as the graphics adapter: it has a fixed AdapterInfo that tests may edit through info(), and
 * it hands out RecordingDevices whose logs start empty.
 */
#include "port/gfx/fake/RecordingGraphics.h"

namespace port::gfx::fake {

RecordingGraphics::RecordingGraphics() {
  mInfo.driver = "Recording device";
  mInfo.description = "Test";
  mInfo.versionText = "1.0 Test 1.2.3";
  ParseDriverVersion(mInfo.versionText, mInfo.version);
  mInfo.maxSimultaneousTextures = 8;
}

Result RecordingGraphics::GetAdapterInfo(AdapterInfo* out) {
  if (!out) return result::InvalidCall;
  *out = mInfo;
  return result::Ok;
}

Result RecordingGraphics::CreateDevice(os::NativeWindow* window, const PresentParams& params,
                                       std::unique_ptr<IDevice>* out) {
  if (!out) return result::InvalidCall;
  // out is emptied first, so on every failure it holds no device.
  out->reset();
  // Setting info().maxSimultaneousTextures below 2 makes creation fail as NotAvailable.
  if (mFailCreate || mInfo.maxSimultaneousTextures < 2) return result::NotAvailable;
  auto device = std::make_unique<RecordingDevice>(PresentParams{1, 1, fmt::X8R8G8B8});
  const Result check = device->CheckParams(params);
  if (check != result::Ok) return check;
  // The device starts at 1x1 and is Reset to params, so creation takes the reset path.
  // ClearRecords then drops that Reset, leaving resets() at 0.
  device->Reset(params);
  device->ClearRecords();
  mLast = device.get();
  mLastWindow = window;
  *out = std::move(device);
  return result::Ok;
}

}  // namespace port::gfx::fake
