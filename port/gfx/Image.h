#pragma once
// Image files: decoding into texels, creating textures from files in memory,
// and writing BMP files (screenshots, wallpapers).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "port/gfx/Device.h"
#include "port/gfx/Types.h"

namespace port::gfx {

struct DecodedImage {
  int width = 0, height = 0;        // the texture's size
  int srcWidth = 0, srcHeight = 0;  // the file's image size (the same: sizes are kept exact)
  int32_t format = fmt::Unknown;    // the texture's format tag
  std::vector<uint8_t> bgra;        // bytes B, G, R, A, rows top-down, pitch width x 4
};

// Decodes DDS (DXT1/3/5; A8R8G8B8, X8R8G8B8, R8G8B8, R5G6B5, X1R5G5B5,
// A1R5G5B5, A4R4G4B4, L8; top level only) and, through stb_image, PNG, JPEG,
// BMP and TGA.
// wantOwnFormat: a DDS keeps its format (DXTn, 32- and 16-bit tags; R8G8B8 and
// L8 become X8R8G8B8); everything else, and every image without it, is
// A8R8G8B8.
// Result: Ok, InvalidData (not an image we read, damaged or truncated), or
// OutOfMemory.
Result DecodeImage(const void* bytes, size_t length, bool wantOwnFormat, DecodedImage* out);

// The size an image file's header gives, without decoding it; false when
// the bytes are no image we read.
bool ReadImageSize(const void* bytes, size_t length, int* width, int* height);
// When an image of that size is more than a texture may hold, words saying
// so ("20000 x 10 texels: a texture may have at most ..."); else "".
std::string ImageSizeProblem(int width, int height);

// The image loader's "create texture from file in memory": decode, then a
// managed texture of the decoded size and format holding the texels, with
// `levels` levels (0: the full mip chain).
Result CreateTextureFromFileInMemory(IDevice& device, const void* bytes, size_t length, bool wantOwnFormat,
                                     Texture** out, DecodedImage* info = nullptr, int levels = 1);

// Writes an uncompressed BMP of width x height texels (bytes B, G, R, A, rows
// top-down, pitch in bytes); bitsPerPixel 24 (alpha dropped) or 32.
bool WriteBmp(const std::string& path, const uint8_t* bgra, int width, int height, int pitch,
              int bitsPerPixel);

}  // namespace port::gfx
