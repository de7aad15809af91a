// Image files from the data folder or a pack: DDS by our own reader, the rest
// through stb_image. Any input must decode to a consistent image or be refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "port/gfx/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace port::gfx;
  for (bool ownFormat : {true, false}) {
    DecodedImage image;
    const Result r = DecodeImage(data, size, ownFormat, &image);
    if (r == result::Ok) {
      const bool consistent = image.width > 0 && image.height > 0 && image.srcWidth == image.width &&
                              image.srcHeight == image.height &&
                              image.bgra.size() == static_cast<size_t>(image.width) * image.height * 4 &&
                              (ownFormat || image.format == fmt::A8R8G8B8);
      if (!consistent) std::abort();
    } else if (r != result::InvalidData && r != result::OutOfMemory) {
      std::abort();
    } else if (!image.bgra.empty()) {
      std::abort();
    }
  }
  return 0;
}
