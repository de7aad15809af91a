/*
 * Turns image files held in memory into decoded texels or textures, and writes texels out as BMP
 * files. DecodeImage and ReadImageSize send the bytes to the DDS reader when IsDds recognises them
 * and to the stb_image reader otherwise. CreateTextureFromFileInMemory decodes and hands the
 * texels to the device, taking them straight from stb's buffer for non-DDS files. ImageSizeProblem
 * applies the same side and texel limits the decoders use. WriteBmp builds a 54-byte header and
 * writes the rows bottom-up, each padded to four bytes.
 */
#include "port/gfx/Image.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "port/gfx/ImageDecoders.h"

namespace port::gfx {

Result DecodeImage(const void* bytes, size_t length, bool wantOwnFormat, DecodedImage* out) {
  if (!out) return result::InvalidCall;
  *out = DecodedImage{};
  // out is reset before this check, so null or empty input still leaves a zeroed image along with
  // InvalidData.
  if (!bytes || length == 0) return result::InvalidData;
  const uint8_t* b = static_cast<const uint8_t*>(bytes);
  const Result r = IsDds(b, length) ? DecodeDds(b, length, wantOwnFormat, out) : DecodeWithStb(b, length, out);
  // A failing decoder may already have filled in sizes or texels; clearing again means the caller
  // sees either a whole image or an empty one.
  if (r != result::Ok) *out = DecodedImage{};
  return r;
}

bool ReadImageSize(const void* bytes, size_t length, int* width, int* height) {
  if (!bytes || !width || !height) return false;
  const uint8_t* b = static_cast<const uint8_t*>(bytes);
  return IsDds(b, length) ? DdsImageSize(b, length, width, height) : StbImageSize(b, length, width, height);
}

std::string ImageSizeProblem(int width, int height) {
  // The product is taken in 64 bits so two large sides cannot overflow int; 16384 x 16384 is 2^28
  // texels, above kMaxImageTexels of 2^26, so it is reported even though each side is allowed.
  const bool tooLarge = width > kMaxImageSide || height > kMaxImageSide ||
                        static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxImageTexels;
  if (!tooLarge) return std::string();
  return std::to_string(width) + " x " + std::to_string(height) + " texels: a texture may have at most " +
         std::to_string(kMaxImageSide) + " a side and " + std::to_string(kMaxImageTexels) + " in all";
}

Result CreateTextureFromFileInMemory(IDevice& device, const void* bytes, size_t length, bool wantOwnFormat,
                                     Texture** out, DecodedImage* info, int levels) {
  if (!out) return result::InvalidCall;
  *out = nullptr;
  DecodedImage image;
  const uint8_t* b = static_cast<const uint8_t*>(bytes);
  Result r;
  // Null, empty and DDS input go through DecodeImage, which copies the texels into image.bgra;
  // only files for stb_image take the callback path below.
  if (!bytes || length == 0 || IsDds(b, length)) {
    r = DecodeImage(bytes, length, wantOwnFormat, &image);
    if (r == result::Ok) {
      r = device.CreateTextureFromPixels(image.width, image.height, image.format, image.bgra.data(), out, levels);
    }
  } else {
    // Straight from the decoder's buffer: a big picture is not copied once more.
    r = DecodeWithStb(b, length, &image, [&](const uint8_t* bgra, size_t) {
      // By the time this runs, the decoder has set image's sizes and format; bgra points into the
      // decoder's buffer and is valid only during this call.
      return device.CreateTextureFromPixels(image.width, image.height, image.format, bgra, out, levels);
    });
  }
  if (r != result::Ok) {
    *out = nullptr;
    return r;
  }
  if (info) {
    // The texels are dropped before the move, so info gets only the sizes and format; on the
    // callback path bgra is already empty.
    image.bgra.clear();
    *info = std::move(image);
  }
  return result::Ok;
}

namespace {

void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

}  // namespace

bool WriteBmp(const std::string& path, const uint8_t* bgra, int width, int height, int pitch, int bitsPerPixel) {
  // pitch is checked against width x 4 because the source always has four bytes a texel, even when
  // only 24 bits are written.
  if (!bgra || width < 1 || height < 1 || pitch < width * 4 || (bitsPerPixel != 24 && bitsPerPixel != 32)) {
    return false;
  }
  const uint32_t bytesPerPixel = static_cast<uint32_t>(bitsPerPixel / 8);
  // BMP rows pad to a multiple of four bytes: width 3 at 24 bits is 9 bytes, rounded up to 12.
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * bytesPerPixel + 3) & ~3u;
  const uint64_t imageBytes = static_cast<uint64_t>(rowBytes) * static_cast<uint32_t>(height);
  // The header's size fields are 32 bits, and the 54 header bytes count toward the file size.
  if (imageBytes + 54 > 0xFFFFFFFFull) return false;

  uint8_t header[54] = {'B', 'M'};
  Put32(header + 2, static_cast<uint32_t>(54 + imageBytes));
  Put32(header + 10, 54);
  Put32(header + 14, 40);
  Put32(header + 18, static_cast<uint32_t>(width));
  Put32(header + 22, static_cast<uint32_t>(height));  // positive: rows bottom-up
  Put16(header + 26, 1);
  Put16(header + 28, static_cast<uint32_t>(bitsPerPixel));
  Put32(header + 34, static_cast<uint32_t>(imageBytes));
  Put32(header + 38, 2835);  // 72 dpi
  Put32(header + 42, 2835);

  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  bool ok = std::fwrite(header, 1, sizeof header, file.get()) == sizeof header;
  std::vector<uint8_t> row(rowBytes, 0);
  // A positive height means rows are stored bottom-up, so the top-down source is walked from its
  // last row.
  for (int y = height - 1; ok && y >= 0; --y) {
    const uint8_t* src = bgra + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    for (int x = 0; x < width; ++x) {
      // At 24 bits only B, G and R of each source texel are copied; the padding bytes at the row's
      // end stay zero from row's construction.
      std::copy(src + x * 4, src + x * 4 + bytesPerPixel, row.data() + x * bytesPerPixel);
    }
    ok = std::fwrite(row.data(), 1, rowBytes, file.get()) == rowBytes;
  }
  // fclose runs even after a failed write, and its own failure also makes the result false.
  ok = std::fclose(file.release()) == 0 && ok;
  if (!ok) std::remove(path.c_str());  // no half-written picture left behind
  return ok;
}

}  // namespace port::gfx
