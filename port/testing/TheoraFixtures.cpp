/*
 * Builds Ogg test files in memory with libtheora, libvorbis and libogg, and alters existing Ogg
 * bytes page by page. The encoders keep each stream's first page apart from its other header pages
 * and its data pages. That lets TheoraClipBytes put both streams' first pages ahead of every other
 * page when it joins video and audio. The editing helpers find page spans with libogg's sync
 * parser and let a callback change each page of a copy. They then recompute every page's CRC.
 */
#include "port/testing/TheoraFixtures.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace port::testing {

namespace {

using Bytes = std::vector<uint8_t>;

// Header and body are copied back to back, as they lie in a file.
void AppendPage(Bytes& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// ogg_stream_flush also emits a part-filled page. It is used wherever a page must end at the
// current packet.
void Flush(Bytes& out, ogg_stream_state& stream) {
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) > 0) AppendPage(out, page);
}

// ogg_stream_pageout only emits pages libogg judges full, so packets keep gathering between calls.
void PageOut(Bytes& out, ogg_stream_state& stream) {
  ogg_page page;
  while (ogg_stream_pageout(&stream, &page) > 0) AppendPage(out, page);
}

// Vorbis headers and audio as pages: the first page alone (it begins the
// stream), the other headers, then the audio.
struct VorbisPages {
  Bytes first, headers, audio;
};

// Encodes a 440 Hz mono sine at 44.1 kHz, VBR quality 0.1, under the given serial; a failed
// encoder setup throws.
VorbisPages EncodeVorbis(int serial, float seconds) {
  VorbisPages pages;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, 44100, 0.1f) != 0) throw std::runtime_error("vorbis_encode_init_vbr");
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);

  ogg_packet id, comments, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
  ogg_stream_packetin(&stream, &id);
  // The identification packet is flushed alone so it gets a page of its own.
  Flush(pages.first, stream);
  ogg_stream_packetin(&stream, &comments);
  ogg_stream_packetin(&stream, &codebooks);
  Flush(pages.headers, stream);

  // Total samples: 1.5 seconds gives 66150.
  const int total = static_cast<int>(seconds * 44100);
  // The loop makes one pass more than the writes need. On it, count is 0, vorbis_analysis_wrote(0)
  // ends the input, and done steps by 1 to leave the loop. A total of 2048 gives passes of 1024,
  // 1024 and 0.
  for (int done = 0; done <= total;) {
    const int count = std::min(1024, total - done);
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, count);
      // Only channel 0 is filled. The phase uses the absolute sample index, so one buffer's sine
      // continues the previous one's without a jump.
      for (int i = 0; i < count; ++i) buffer[0][i] = 0.3f * std::sin((done + i) * 2 * 3.14159265f * 440 / 44100);
    }
    vorbis_analysis_wrote(&dsp, count);  // 0 marks the end
    done += count > 0 ? count : 1;
    // Each analysed block may yield any number of packets from the bitrate manager; pages are
    // taken as they fill.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        PageOut(pages.audio, stream);
      }
    }
  }
  // The last, part-filled audio page.
  Flush(pages.audio, stream);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return pages;
}

}  // namespace

Bytes TheoraClipBytes(const TheoraClipSpec& spec) {
  // xdec halves chroma width for 4:2:0 and 4:2:2; ydec halves chroma height only for 4:2:0.
  const bool xdec = spec.chroma != TheoraClipSpec::Chroma::k444;
  const bool ydec = spec.chroma == TheoraClipSpec::Chroma::k420;
  th_info info;
  th_info_init(&info);
  // Picture plus offset, rounded up to a multiple of 16: width 70 at offset 4 gives 74, coded as
  // 80.
  info.frame_width = static_cast<ogg_uint32_t>((spec.width + spec.offsetX + 15) & ~15);
  info.frame_height = static_cast<ogg_uint32_t>((spec.height + spec.offsetY + 15) & ~15);
  info.pic_width = static_cast<ogg_uint32_t>(spec.width);
  info.pic_height = static_cast<ogg_uint32_t>(spec.height);
  info.pic_x = static_cast<ogg_uint32_t>(spec.offsetX);
  info.pic_y = static_cast<ogg_uint32_t>(spec.offsetY);
  info.fps_numerator = static_cast<ogg_uint32_t>(spec.fpsNumerator);
  info.fps_denominator = static_cast<ogg_uint32_t>(spec.fpsDenominator);
  info.aspect_numerator = 1;
  info.aspect_denominator = 1;
  info.colorspace = TH_CS_UNSPECIFIED;
  info.pixel_fmt = spec.chroma == TheoraClipSpec::Chroma::k420   ? TH_PF_420
                   : spec.chroma == TheoraClipSpec::Chroma::k422 ? TH_PF_422
                                                                 : TH_PF_444;
  info.quality = spec.quality;
  info.keyframe_granule_shift = 6;
  th_enc_ctx* encoder = th_encode_alloc(&info);
  if (!encoder) throw std::runtime_error("th_encode_alloc");
  ogg_uint32_t interval = static_cast<ogg_uint32_t>(spec.keyframeInterval);
  th_encode_ctl(encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &interval, sizeof interval);

  ogg_stream_state stream;
  // Video serial 7; the Vorbis stream below uses 3.
  ogg_stream_init(&stream, 7);
  th_comment comment;
  th_comment_init(&comment);
  Bytes first, headers, video;
  ogg_packet packet;
  // Only the first header packet is flushed to its own page; the rest share the headers pages.
  bool firstHeader = true;
  while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
    ogg_stream_packetin(&stream, &packet);
    if (firstHeader) Flush(first, stream);
    firstHeader = false;
  }
  Flush(headers, stream);

  const int fw = static_cast<int>(info.frame_width);
  const int fh = static_cast<int>(info.frame_height);
  // Chroma plane sizes: a 64x48 frame at 4:2:0 gives 32x24.
  const int cw = xdec ? fw / 2 : fw;
  const int ch = ydec ? fh / 2 : fh;
  std::vector<uint8_t> planes[3] = {Bytes(static_cast<size_t>(fw) * fh), Bytes(static_cast<size_t>(cw) * ch),
                                    Bytes(static_cast<size_t>(cw) * ch)};
  // Maps frame coordinates to picture coordinates by removing the offset. Anything outside the
  // picture gets the padding colour; inside, the spec's callback decides, or flat grey without
  // one.
  auto colour = [&](int frame, int fx, int fy) -> Yuv {
    const int x = fx - spec.offsetX;
    const int y = fy - spec.offsetY;
    if (x < 0 || y < 0 || x >= spec.width || y >= spec.height) return {235, 128, 128};
    return spec.pixel ? spec.pixel(frame, x, y) : Yuv{128, 128, 128};
  };
  // A chroma sample covering picture and padding takes the picture's colour.
  auto chromaColour = [&](int frame, int cx, int cy) -> Yuv {
    // Returns the first of count luma positions from first that lies in [offset, offset+size), or
    // first if none does. With offset 3, chroma x 1 covers luma 2 (padding) and 3 (picture), so 3
    // is used.
    auto inside = [](int first, int count, int offset, int size) {
      for (int i = 0; i < count; ++i)
        if (first + i >= offset && first + i < offset + size) return first + i;
      return first;
    };
    const int fx = xdec ? inside(2 * cx, 2, spec.offsetX, spec.width) : cx;
    const int fy = ydec ? inside(2 * cy, 2, spec.offsetY, spec.height) : cy;
    return colour(frame, fx, fy);
  };
  for (int n = 0; n < spec.frames; ++n) {
    for (int y = 0; y < fh; ++y)
      for (int x = 0; x < fw; ++x) planes[0][static_cast<size_t>(y) * fw + x] = colour(n, x, y).y;
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) {
        const Yuv c = chromaColour(n, x, y);
        planes[1][static_cast<size_t>(y) * cw + x] = c.cb;
        planes[2][static_cast<size_t>(y) * cw + x] = c.cr;
      }
    th_ycbcr_buffer buffer;
    const int widths[3] = {fw, cw, cw};
    const int heights[3] = {fh, ch, ch};
    for (int p = 0; p < 3; ++p) {
      buffer[p].width = widths[p];
      buffer[p].height = heights[p];
      // Stride equals width because each plane vector is packed with no row padding.
      buffer[p].stride = widths[p];
      buffer[p].data = planes[p].data();
    }
    if (th_encode_ycbcr_in(encoder, buffer) != 0) throw std::runtime_error("th_encode_ycbcr_in");
    // 1 on the final frame tells the encoder to finish the stream with this packet.
    const int last = n + 1 == spec.frames ? 1 : 0;
    while (th_encode_packetout(encoder, last, &packet) > 0) {
      ogg_stream_packetin(&stream, &packet);
      PageOut(video, stream);
    }
  }
  Flush(video, stream);
  ogg_stream_clear(&stream);
  th_comment_clear(&comment);
  th_encode_free(encoder);
  th_info_clear(&info);

  Bytes out;
  if (spec.withVorbis) {
    // The audio lasts as long as the video: 5 frames at 10/1 fps gives 0.5 s.
    const float seconds = static_cast<float>(spec.frames) * spec.fpsDenominator / spec.fpsNumerator;
    VorbisPages audio = EncodeVorbis(3, seconds);
    // Both first pages lead, Theora's then Vorbis's, then the other headers, then all audio and
    // then all video; data pages are not interleaved by time.
    for (const Bytes* part : {&first, &audio.first, &headers, &audio.headers, &audio.audio, &video})
      out.insert(out.end(), part->begin(), part->end());
  } else {
    for (const Bytes* part : {&first, &headers, &video}) out.insert(out.end(), part->begin(), part->end());
  }
  return out;
}

Bytes VorbisBytes(float seconds) {
  // Serial 1 for a file with only audio.
  VorbisPages audio = EncodeVorbis(1, seconds);
  Bytes out = audio.first;
  out.insert(out.end(), audio.headers.begin(), audio.headers.end());
  out.insert(out.end(), audio.audio.begin(), audio.audio.end());
  return out;
}

namespace {

struct PageSpan {
  size_t offset, headerLength, bodyLength;
};

// Where each whole page of the bytes lies.
std::vector<PageSpan> Pages(const Bytes& ogg) {
  // Offsets are running sums of page lengths, so they match the input only where pages follow one
  // another from its first byte. A partial page at the end is not returned.
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(ogg.size()));
  std::copy(ogg.begin(), ogg.end(), buffer);
  ogg_sync_wrote(&sync, static_cast<long>(ogg.size()));
  std::vector<PageSpan> pages;
  size_t offset = 0;
  ogg_page page;
  while (ogg_sync_pageout(&sync, &page) == 1) {
    pages.push_back({offset, static_cast<size_t>(page.header_len), static_cast<size_t>(page.body_len)});
    offset += static_cast<size_t>(page.header_len + page.body_len);
  }
  ogg_sync_clear(&sync);
  return pages;
}

}  // namespace

Bytes FirstPages(const Bytes& ogg, int pages) {
  size_t end = 0;
  for (const PageSpan& page : Pages(ogg)) {
    // Zero or fewer pages gives an empty result; asking for more than the file holds gives all its
    // whole pages.
    if (pages-- <= 0) break;
    end = page.offset + page.headerLength + page.bodyLength;
  }
  return Bytes(ogg.begin(), ogg.begin() + static_cast<ptrdiff_t>(end));
}

namespace {

// Each page of a copy of the file changed in place by change(page number,
// page count, page), its checksum made good again.
Bytes WithPagesChanged(const Bytes& ogg, const std::function<void(int, int, ogg_page&)>& change) {
  // The ogg_page below points into out's buffer, so the callback's edits land in the copy
  // directly.
  Bytes out = ogg;
  const std::vector<PageSpan> pages = Pages(ogg);
  const int count = static_cast<int>(pages.size());
  for (int i = 0; i < count; ++i) {
    const PageSpan& span = pages[static_cast<size_t>(i)];
    ogg_page page;
    page.header = out.data() + span.offset;
    page.header_len = static_cast<long>(span.headerLength);
    page.body = page.header + span.headerLength;
    page.body_len = static_cast<long>(span.bodyLength);
    change(i, count, page);
    // Recomputes the CRC over the header and body as changed.
    ogg_page_checksum_set(&page);
  }
  return out;
}

void PutBigEndian(unsigned char* at, uint32_t value, int bytes) {
  // Most significant byte first: 0x123456 in 3 bytes is written as 12 34 56.
  for (int b = 0; b < bytes; ++b) at[b] = static_cast<unsigned char>(value >> (8 * (bytes - 1 - b)));
}

}  // namespace

Bytes WithGranules(const Bytes& ogg, const std::function<int64_t(int, int, int64_t)>& change) {
  return WithPagesChanged(ogg, [&](int i, int count, ogg_page& page) {
    const uint64_t granule = static_cast<uint64_t>(change(i, count, ogg_page_granulepos(&page)));
    // The 8-byte granule position at header offset 6, least significant byte first.
    for (int b = 0; b < 8; ++b) page.header[6 + b] = static_cast<unsigned char>(granule >> (8 * b));
  });
}

Bytes WithClaimedPicture(const Bytes& ogg, uint32_t width, uint32_t height) {
  return WithPagesChanged(ogg, [&](int, int, ogg_page& page) {
    // Only the Theora identification header is rewritten; every other page is left as it is but
    // still gets its checksum recomputed.
    if (page.body_len < 42 || std::memcmp(page.body, "\x80theora", 7) != 0) return;
    // Coded frame size in 16-pixel macroblocks, rounded up: width 100 gives 7.
    PutBigEndian(page.body + 10, (width + 15) / 16, 2);
    PutBigEndian(page.body + 12, (height + 15) / 16, 2);
    PutBigEndian(page.body + 14, width, 3);
    PutBigEndian(page.body + 17, height, 3);
    // Picture offset set to 0, 0.
    page.body[20] = 0;
    page.body[21] = 0;
  });
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  // Empty bytes still create or truncate the file.
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

}  // namespace port::testing
