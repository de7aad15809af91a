// A colour image joined with its alpha image, both loaded through the
// kernel as the texture loader loads them (on the recording device). The
// input is the colour image's length as two bytes (little-endian), the colour
// image, then the alpha image; either may be damaged, and their sizes need
// not agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "hge/HGE.h"
#include "hge/TextureLoad.h"
#include "tests/fuzz/FakeKernel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HGE* hge = FakeKernel();
  if (size < 2) return 0;
  size_t colourSize = static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8;
  data += 2;
  size -= 2;
  if (colourSize > size) colourSize = size;
  const size_t alphaSize = size - colourSize;

  const TextureHandle colour =
      colourSize ? hge->LoadTexture(reinterpret_cast<const char*>(data), static_cast<uint32_t>(colourSize)) : 0;
  const TextureHandle alpha =
      alphaSize ? hge->LoadTexture(reinterpret_cast<const char*>(data + colourSize), static_cast<uint32_t>(alphaSize))
                : 0;
  if (colour && alpha) {
    const bool joined = MergeTextureAlpha(*hge, colour, alpha);
    const bool sameSize = hge->GetTextureWidth(colour) == hge->GetTextureWidth(alpha) &&
                          hge->GetTextureHeight(colour) == hge->GetTextureHeight(alpha);
    if (joined && !sameSize) std::abort();
    // Both are unlocked again: a second lock works wherever the first did.
    if (hge->LockTexture(colour, true)) {
      hge->UnlockTexture(colour);
    } else if (joined) {
      std::abort();
    }
  }
  hge->FreeTexture(colour);
  hge->FreeTexture(alpha);
  return 0;
}
