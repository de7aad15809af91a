/*
 * Checks a film's coded frame size against the image decoders' limits and against its file's
 * length, answering an empty string or the reason it fails.
 */
#include "port/video/PictureLimits.h"

#include "port/gfx/ImageDecoders.h"

namespace port::video {

std::string FilmPictureProblem(uint64_t width, uint64_t height, uint64_t fileLength) {
  using port::gfx::kMaxImageSide;
  using port::gfx::kMaxImageTexels;
  const uint64_t side = static_cast<uint64_t>(kMaxImageSide);
  // Each side is below 2^24 in a Theora header: the product cannot overflow.
  const uint64_t pixels = width * height;
  // By the per-byte rule alone, 1920 x 1080 is 2073600 pixels, and 2073600 / 512 = 4050, so it
  // needs a file of at least 4050 bytes.
  if (width >= 1 && height >= 1 && width <= side && height <= side && pixels <= kMaxImageTexels &&
      pixels / kMaxFilmPixelsPerByte <= fileLength) {
    return std::string();
  }
  return std::to_string(width) + " x " + std::to_string(height) + " pixels in a file of " +
         std::to_string(fileLength) + " bytes: a film may have at most " + std::to_string(kMaxImageSide) +
         " a side, " + std::to_string(kMaxImageTexels) + " in all and " + std::to_string(kMaxFilmPixelsPerByte) +
         " for each byte of its file";
}

}  // namespace port::video
