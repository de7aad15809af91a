#pragma once
// Ogg files made in code for tests: Theora clips through libtheora's
// encoder, optionally with a Vorbis stream beside, and Vorbis-only files.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace port::testing {

struct Yuv {
  uint8_t y, cb, cr;
};

struct TheoraClipSpec {
  enum class Chroma { k420, k422, k444 };

  // The picture, and where it sits in the coded frame (whose size is the
  // picture and offset rounded up to 16). Padding is coded white.
  int width = 64;
  int height = 48;
  int offsetX = 0;
  int offsetY = 0;
  int fpsNumerator = 10;
  int fpsDenominator = 1;
  int frames = 5;
  Chroma chroma = Chroma::k420;
  int quality = 63;
  int keyframeInterval = 64;
  // A Vorbis stream under a lower serial number, its pages before the video's.
  bool withVorbis = false;
  // Colour of picture pixel (x, y) in frame n; unset: flat mid grey.
  std::function<Yuv(int frame, int x, int y)> pixel;
};

std::vector<uint8_t> TheoraClipBytes(const TheoraClipSpec& spec);
// A mono 44.1 kHz sine, Ogg Vorbis.
std::vector<uint8_t> VorbisBytes(float seconds);
// The bytes of the first `pages` pages (a file cut inside its headers).
std::vector<uint8_t> FirstPages(const std::vector<uint8_t>& ogg, int pages);
// The same pages with each granule position replaced by change(page number,
// page count, granule) and the checksums made good again: a file damaged
// where no checksum can tell.
std::vector<uint8_t> WithGranules(const std::vector<uint8_t>& ogg,
                                  const std::function<int64_t(int page, int pages, int64_t granule)>& change);
// The same file with an identification header that claims a picture (and
// coded frame) of width x height, checksums made good again: the frames
// stay those of the old size.
std::vector<uint8_t> WithClaimedPicture(const std::vector<uint8_t>& ogg, uint32_t width, uint32_t height);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace port::testing
