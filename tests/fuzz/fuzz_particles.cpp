// Particle descriptions (.psi records of 128 bytes): read, fired, moved,
// updated and drawn. Bytes after the record choose the frame times.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "hge/HGE.h"
#include "hge/hgeParticleSystem.h"
#include "hge/hgeSprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The kernel is made once and kept for every later input.
  static HGE* kernel = CreateEngine(ENGINE_VERSION);
  (void)kernel;
  static hgeSprite sprite(0, 0, 0, 16, 16);

  hgeParticleSystemInfo info = {};
  if (!info.ReadFromFile(data, size)) return 0;
  info.sprite = &sprite;
  hgeParticleSystem ps(&info);
  ps.updateBoundingBox = true;
  ps.FireAtPosition(100, 100);

  // The default frame times include a zero step and a ten-second step.
  float dts[8] = {0.016f, 0.25f, 1.0f, 0.0f, 3.0f, 0.5f, 0.016f, 10.0f};
  // With 12 bytes past the 128-byte record, extra is 3, so the first three frame times come from
  // the input and the other five keep these defaults.
  size_t extra = (size - hgeParticleSystemInfo::kFileSize) / sizeof(float);
  for (size_t i = 0; i < extra && i < 8; ++i)
    std::memcpy(&dts[i], data + hgeParticleSystemInfo::kFileSize + i * sizeof(float), sizeof(float));

  // Each of the eight steps moves the emitter before updating and drawing.
  for (int i = 0; i < 8; ++i) {
    ps.MoveEmitter(100 + i * 7.0f, 100 - i * 3.0f);
    ps.Update(dts[i]);
    ps.Render();
    ps.RenderWithAlpha(0.5f);
    ps.GetBoundingBox();
  }
  hgeParticleSystem copy(ps);
  copy.Stop(true);
  copy.Update(1);
  return 0;
}
