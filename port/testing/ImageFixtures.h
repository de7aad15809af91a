#pragma once
// Image files made in code for tests: DDS bytes written field by field, and
// PNG, JPEG, BMP and TGA through stb_image_write. Texels are 0xAARRGGBB,
// rows top-down.
#include <cstdint>
#include <vector>

namespace port::testing {

// An uncompressed DDS of one level in a device format (port::gfx::fmt:
// A8R8G8B8, X8R8G8B8, R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4, L8).
// Each channel keeps its top bits; L8 takes the red channel.
std::vector<uint8_t> DdsBytes(int32_t format, int width, int height, const std::vector<uint32_t>& argb);
// A compressed DDS (fmt::Dxt1, Dxt3, Dxt5) holding the given blocks as they
// stand, row of blocks by row of blocks.
std::vector<uint8_t> DdsBlockBytes(int32_t fourCC, int width, int height, const std::vector<uint8_t>& blocks);

std::vector<uint8_t> PngBytes(int width, int height, const std::vector<uint32_t>& argb);
std::vector<uint8_t> JpegBytes(int width, int height, const std::vector<uint32_t>& argb, int quality = 95);
std::vector<uint8_t> BmpBytes(int width, int height, const std::vector<uint32_t>& argb);
std::vector<uint8_t> TgaBytes(int width, int height, const std::vector<uint32_t>& argb);

}  // namespace port::testing
