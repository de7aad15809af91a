// PNG, JPEG, BMP and TGA through stb_image: four channels, R and B swapped to
// our byte order. The process-wide vertical flip of stb_image is never set.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include <stb_image.h>

#include "port/gfx/ImageDecoders.h"

namespace port::gfx {

namespace {

bool StartsWith(const uint8_t* bytes, size_t length, const char* magic, size_t n) {
  return length >= n && std::memcmp(bytes, magic, n) == 0;
}

// stb_image reads more than the image loader did (GIF, PSD, PIC, PNM, HDR);
// those are refused before stb sees them.
bool OtherFormat(const uint8_t* b, size_t n) {
  static const uint8_t kPic[4] = {0x53, 0x80, 0xF6, 0x34};
  return StartsWith(b, n, "GIF8", 4) || StartsWith(b, n, "8BPS", 4) ||
         StartsWith(b, n, reinterpret_cast<const char*>(kPic), 4) || StartsWith(b, n, "P5", 2) ||
         StartsWith(b, n, "P6", 2) || StartsWith(b, n, "#?RADIANCE", 10) || StartsWith(b, n, "#?RGBE", 6);
}

// The parts of a JPEG as stb_image's decoder meets them, with the bytes of
// each segment that are in the file.
struct JpegSegment {
  uint8_t marker;
  const uint8_t* data;  // after the length
  size_t size;
};

constexpr int kNoMarker = -1;

// The next marker as the decoder reads one: a single byte that is not 0xFF
// is no marker (and is gone), fill bytes are skipped, and past the end every
// byte reads as zero.
int NextJpegMarker(const uint8_t* b, size_t n, size_t& i) {
  if (i >= n || b[i++] != 0xFF) return kNoMarker;
  while (i < n && b[i] == 0xFF) ++i;
  return i < n ? b[i++] : 0;
}

bool IsJpegFrame(int marker) { return marker == 0xC0 || marker == 0xC1 || marker == 0xC2; }
bool IsRestart(int marker) { return marker >= 0xD0 && marker <= 0xD7; }
// Restart interval, quantisation and Huffman tables, application data and
// comments: what the decoder takes before and after the frame.
bool IsTableOrAppSegment(int marker) {
  return marker == 0xDD || marker == 0xDB || marker == 0xC4 || (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
}

// Walks a JPEG the way stb_image decodes it, so that a check sees every
// segment and scan the decoder would use, and in their order. Before the
// frame the decoder steps over padding between segments; after it, a scan's
// entropy-coded data runs to the first marker that is no restart. The walk
// ends where the decoder would stop or give up; `visit` returns false to end
// it sooner.
template <typename Visit>
void WalkJpeg(const uint8_t* b, size_t n, Visit visit) {
  size_t i = 0;
  if (NextJpegMarker(b, n, i) != 0xD8) return;
  bool inFrame = false;
  int marker = NextJpegMarker(b, n, i);
  for (;;) {
    if (!inFrame && !IsJpegFrame(marker) && !IsTableOrAppSegment(marker)) return;
    if (inFrame && marker == 0xDC) {  // the number of lines: four bytes
      i += 4;
    } else if (inFrame && marker != 0xDA && !IsTableOrAppSegment(marker)) {
      return;  // the image's end, or a marker the decoder refuses
    } else {
      if (i + 2 > n) return;
      const size_t length = static_cast<size_t>(b[i]) << 8 | b[i + 1];
      if (length < 2) return;
      const JpegSegment segment{static_cast<uint8_t>(marker), b + i + 2, std::min(length - 2, n - i - 2)};
      if (!visit(segment)) return;
      i += length;
      if (IsJpegFrame(marker)) inFrame = true;
      if (marker == 0xDA) {
        // The entropy-coded data: 0xFF 0x00 is a data byte.
        marker = kNoMarker;
        while (i < n && marker == kNoMarker) {
          if (b[i++] != 0xFF) continue;
          while (i < n && b[i] == 0xFF) ++i;
          if (i < n && b[i] != 0x00 && !IsRestart(b[i])) marker = b[i];
          ++i;
        }
        if (marker == kNoMarker) return;
        continue;
      }
    }
    marker = NextJpegMarker(b, n, i);
    while (!inFrame && marker == kNoMarker) {
      if (i >= n) return;
      marker = NextJpegMarker(b, n, i);
    }
  }
}

// A JPEG whose frame has four components (CMYK or YCCK) is refused, as the
// image loader did.
bool CmykJpeg(const uint8_t* b, size_t n) {
  bool cmyk = false;
  WalkJpeg(b, n, [&](const JpegSegment& segment) {
    if (!IsJpegFrame(segment.marker)) return true;
    cmyk = segment.size > 5 && segment.data[5] == 4;  // precision(1) height(2) width(2) components
    return false;
  });
  return cmyk;
}

// A scan that names a Huffman table no DHT segment defined before it makes
// stb_image decode with a table it never set up (whatever its memory held),
// which ends in a failed assertion (the process dies) or reads outside the
// table. Such a file is damaged: refused.
bool JpegScanWithoutItsTables(const uint8_t* b, size_t n) {
  bool defined[2][4] = {};  // [DC, AC][table]
  bool progressive = false;
  bool refused = false;
  WalkJpeg(b, n, [&](const JpegSegment& segment) {
    const uint8_t* data = segment.data;
    const size_t size = segment.size;
    if (IsJpegFrame(segment.marker)) progressive = segment.marker == 0xC2;
    if (segment.marker == 0xC4) {
      for (size_t t = 0; t + 17 <= size;) {
        const int tableClass = data[t] >> 4, id = data[t] & 15;
        size_t values = 0;
        for (int k = 1; k <= 16; ++k) values += data[t + k];
        if (tableClass < 2 && id < 4) defined[tableClass][id] = true;
        t += 17 + values;
      }
    } else if (segment.marker == 0xDA) {
      // A header cut by the file's end reads on as zeros.
      const auto at = [&](size_t k) { return k < size ? data[k] : uint8_t{0}; };
      const size_t components = at(0);
      if (components < 1 || components > 4) return false;  // the decoder gives up
      const uint8_t spectralStart = at(1 + 2 * components);
      const uint8_t approximationHigh = at(3 + 2 * components) >> 4;
      const bool usesDc = !progressive || (spectralStart == 0 && approximationHigh == 0);
      const bool usesAc = !progressive || spectralStart != 0;
      for (size_t c = 0; c < components; ++c) {
        const int dc = at(2 + 2 * c) >> 4, ac = at(2 + 2 * c) & 15;
        if ((usesDc && (dc > 3 || !defined[0][dc])) || (usesAc && (ac > 3 || !defined[1][ac]))) {
          refused = true;
          return false;
        }
      }
    }
    return true;
  });
  return refused;
}

// stb_image grows its buffer to an image-data chunk's declared length before
// it reads the chunk, so a damaged length could make it allocate gigabytes for
// a few bytes. Such a chunk cannot be read anyway: it is refused first.
bool PngChunkOverruns(const uint8_t* b, size_t n) {
  if (!StartsWith(b, n, "\x89PNG\r\n\x1a\n", 8)) return false;
  for (size_t i = 8; i + 8 <= n;) {
    const uint64_t length = static_cast<uint64_t>(b[i]) << 24 | static_cast<uint64_t>(b[i + 1]) << 16 |
                            static_cast<uint64_t>(b[i + 2]) << 8 | b[i + 3];
    if (std::memcmp(b + i + 4, "IEND", 4) == 0) return false;
    if (std::memcmp(b + i + 4, "IDAT", 4) == 0 && length > n - i - 8) return true;
    i += 12 + static_cast<size_t>(length);
  }
  return false;
}

// The most texels a file of `length` bytes can hold in its format. stb_image
// reads past the end of a cut BMP, TGA or JPEG as zeros and decodes every
// texel its header claims, so a few damaged bytes could claim gigabytes and
// minutes; no real file comes near these bounds. PNG needs none: its
// decompressor stops at the cut.
uint64_t MostTexels(const uint8_t* b, size_t length) {
  const uint64_t n = length;
  if (StartsWith(b, length, "\x89PNG", 4)) return UINT64_MAX;
  // A flat baseline or progressive picture still costs a bit per 8x8 block
  // and component.
  if (length >= 2 && b[0] == 0xFF && b[1] == 0xD8) return n * 512;
  if (StartsWith(b, length, "BM", 2)) return n * 8;  // one bit per texel at least
  return n * 64;  // TGA: a run of at most 128 texels takes a count byte and a texel
}

}  // namespace

bool StbImageSize(const uint8_t* bytes, size_t length, int* width, int* height) {
  if (length == 0 || length > static_cast<size_t>(INT_MAX) || OtherFormat(bytes, length)) return false;
  int channels = 0;
  return stbi_info_from_memory(bytes, static_cast<int>(length), width, height, &channels) != 0;
}

Result DecodeWithStb(const uint8_t* bytes, size_t length, DecodedImage* out, const TexelSink& use) {
  if (length == 0 || length > static_cast<size_t>(INT_MAX) || OtherFormat(bytes, length) ||
      CmykJpeg(bytes, length) || JpegScanWithoutItsTables(bytes, length) ||
      PngChunkOverruns(bytes, length)) {
    return result::InvalidData;
  }
  const int len = static_cast<int>(length);
  int w = 0, h = 0, channels = 0;
  // The size first: a few damaged header bytes must not make us allocate gigabytes.
  if (!stbi_info_from_memory(bytes, len, &w, &h, &channels)) return result::InvalidData;
  if (w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide ||
      static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > kMaxImageTexels ||
      static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > MostTexels(bytes, length)) {
    return result::InvalidData;
  }
  int dw = 0, dh = 0;
  stbi_uc* rgba = stbi_load_from_memory(bytes, len, &dw, &dh, &channels, 4);
  if (!rgba) {
    const char* reason = stbi_failure_reason();
    return reason && std::strcmp(reason, "outofmem") == 0 ? result::OutOfMemory : result::InvalidData;
  }
  Result r = result::InvalidData;
  if (dw == w && dh == h) {
    // Red and blue change places in stb's own buffer.
    const size_t size = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    for (size_t i = 0; i < size; i += 4) std::swap(rgba[i], rgba[i + 2]);
    out->width = out->srcWidth = w;
    out->height = out->srcHeight = h;
    out->format = fmt::A8R8G8B8;
    r = use(rgba, size);
  }
  stbi_image_free(rgba);
  return r;
}

Result DecodeWithStb(const uint8_t* bytes, size_t length, DecodedImage* out) {
  return DecodeWithStb(bytes, length, out, [out](const uint8_t* bgra, size_t size) {
    try {
      out->bgra.assign(bgra, bgra + size);
    } catch (const std::bad_alloc&) {
      return result::OutOfMemory;
    }
    return result::Ok;
  });
}

}  // namespace port::gfx
