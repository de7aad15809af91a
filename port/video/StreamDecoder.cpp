#include "port/video/StreamDecoder.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

#include "port/services.h"
#include "port/video/Colour.h"
#include "port/video/PictureLimits.h"

namespace port::video {

namespace {

constexpr int kReadChunk = 4096;

// A damaged page's granule may give any frame number up to the largest.
int64_t FrameAfter(int64_t frame) { return frame < std::numeric_limits<int64_t>::max() ? frame + 1 : frame; }

// One logical stream met while reading the headers.
struct HeaderStream {
  explicit HeaderStream(int serial) {
    ogg_stream_init(&stream, serial);
    th_info_init(&info);
    th_comment_init(&comment);
  }
  ~HeaderStream() {
    if (setup) th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
    ogg_stream_clear(&stream);
  }
  HeaderStream(const HeaderStream&) = delete;
  HeaderStream& operator=(const HeaderStream&) = delete;

  ogg_stream_state stream;
  th_info info;
  th_comment comment;
  th_setup_info* setup = nullptr;
  bool theora = false;    // a Theora header was decoded
  bool complete = false;  // the first data packet came after the headers
  bool dropped = false;   // not Theora, or broken: its pages are ignored
};

// A page of the chosen stream that ends a packet.
struct IndexEntry {
  uint64_t offset;
  int64_t frame;     // of the last packet that ends on the page
  int64_t keyframe;  // the keyframe that packet depends on
};

}  // namespace

struct StreamDecoder::State {
  explicit State(TheoraDataSource& s) : source(s) { ogg_sync_init(&sync); }
  ~State() {
    closeStream();
    ogg_sync_clear(&sync);
  }

  void closeStream() {
    if (decoder) th_decode_free(decoder);
    decoder = nullptr;
    chosen.reset();
  }

  // A page from the source; false at the end.
  bool readPage(ogg_page& page) {
    while (ogg_sync_pageout(&sync, &page) != 1) {
      char* buffer = ogg_sync_buffer(&sync, kReadChunk);
      const int got = source.read(buffer, kReadChunk);
      if (got <= 0) return false;
      ogg_sync_wrote(&sync, got);
      fed += static_cast<uint64_t>(got);
    }
    return true;
  }

  void restartReading(uint64_t offset) {
    ogg_sync_reset(&sync);
    source.seek(offset);
    fed = offset;
  }

  bool readHeaders();
  bool pictureFits();
  void buildIndex();
  bool makeDecoder();
  void convert(unsigned char* out);

  TheoraDataSource& source;
  ogg_sync_state sync;
  uint64_t fed = 0;  // source position after the bytes given to the sync state
  std::unique_ptr<HeaderStream> chosen;
  th_dec_ctx* decoder = nullptr;
  int xdec = 1, ydec = 1;

  std::vector<IndexEntry> index;
  bool indexed = false;
  int64_t frames = 0;

  int64_t nextFrame = 0;   // number of the next packet
  bool afterGap = false;   // pages were lost: the next granule renumbers the packets
  int64_t firstFed = 0;    // packets before it are not given to the decoder
  int64_t firstShown = 0;  // frames before it are decoded but not converted
  bool dropToGranule = false;  // after a seek: until the page's granule packet
  bool havePicture = false;    // the decoder has decoded a picture since it was made
  bool refusalTold = false;    // a refused picture is told once, not at every restart
};

bool StreamDecoder::State::readHeaders() {
  std::map<int, std::unique_ptr<HeaderStream>> streams;
  ogg_page page;
  bool allBegun = false;
  auto firstComplete = [&]() -> HeaderStream* {
    for (auto& [serial, s] : streams)
      if (s->theora && s->complete) return s.get();
    return nullptr;
  };
  while (readPage(page)) {
    const int serial = ogg_page_serialno(&page);
    if (ogg_page_bos(&page)) {
      streams[serial] = std::make_unique<HeaderStream>(serial);
    } else {
      allBegun = true;
    }
    auto it = streams.find(serial);
    if (it == streams.end() || it->second->dropped || it->second->complete) {
      if (allBegun && firstComplete()) break;
      continue;
    }
    HeaderStream& s = *it->second;
    ogg_stream_pagein(&s.stream, &page);
    ogg_packet packet;
    while (!s.dropped && !s.complete && ogg_stream_packetpeek(&s.stream, &packet) == 1) {
      const int result = th_decode_headerin(&s.info, &s.comment, &s.setup, &packet);
      if (result > 0) {
        s.theora = true;
        ogg_stream_packetout(&s.stream, &packet);
      } else if (result == 0 && s.theora && s.setup) {
        s.complete = true;  // the first data packet stays in the stream
      } else {
        s.dropped = true;
      }
    }
    if (allBegun && firstComplete()) break;
  }
  // A stream whose headers are all there but no frame after them.
  for (auto& [serial, s] : streams)
    if (s->theora && !s->dropped && s->setup) s->complete = true;
  for (auto& [serial, s] : streams) {
    if (s->theora && s->complete) {
      chosen = std::move(s);
      break;
    }
  }
  return chosen != nullptr;
}

// Every open reads the header anew (a restart may find the file rewritten),
// and the decoder is sized from it: a picture beyond what the file can hold
// is refused before that.
bool StreamDecoder::State::pictureFits() {
  const std::string problem = FilmPictureProblem(chosen->info.frame_width, chosen->info.frame_height, source.size());
  if (problem.empty()) return true;
  if (!refusalTold) {
    port::Log(port::LogLevel::Warning, "Can't play video file: " + source.getFilename() + ": its picture of " + problem);
    refusalTold = true;
  }
  return false;
}

bool StreamDecoder::State::makeDecoder() {
  if (decoder) th_decode_free(decoder);
  decoder = th_decode_alloc(&chosen->info, chosen->setup);
  havePicture = false;
  if (!decoder) return false;
  int level = 0;
  th_decode_ctl(decoder, TH_DECCTL_SET_PPLEVEL, &level, sizeof level);
  return true;
}

// Every page of the chosen stream that ends a packet, with its byte offset.
void StreamDecoder::State::buildIndex() {
  const uint64_t resume = fed;
  const int serial = chosen->stream.serialno;
  const int shift = chosen->info.keyframe_granule_shift;
  ogg_sync_state scan;
  ogg_sync_init(&scan);
  source.seek(0);
  uint64_t offset = 0;
  ogg_page page;
  for (;;) {
    const long n = ogg_sync_pageseek(&scan, &page);
    if (n < 0) {
      offset += static_cast<uint64_t>(-n);
    } else if (n == 0) {
      char* buffer = ogg_sync_buffer(&scan, 65536);
      const int got = source.read(buffer, 65536);
      if (got <= 0) break;
      ogg_sync_wrote(&scan, got);
    } else {
      const ogg_int64_t granule = ogg_page_granulepos(&page);
      if (ogg_page_serialno(&page) == serial && granule >= 0) {
        const int64_t frame = th_granule_frame(decoder, granule);
        index.push_back({offset, frame, static_cast<int64_t>(granule >> shift)});
        frames = std::max(frames, FrameAfter(frame));
      }
      offset += static_cast<uint64_t>(n);
    }
  }
  ogg_sync_clear(&scan);
  source.seek(resume);
  indexed = true;
}

void StreamDecoder::State::convert(unsigned char* out) {
  th_ycbcr_buffer planes;
  th_decode_ycbcr_out(decoder, planes);
  const th_info& info = chosen->info;
  const int w = static_cast<int>(info.pic_width);
  const int h = static_cast<int>(info.pic_height);
  const int px = static_cast<int>(info.pic_x);
  const int py = static_cast<int>(info.pic_y);
  uint32_t* pixel = reinterpret_cast<uint32_t*>(out);
  for (int y = 0; y < h; ++y) {
    const int fy = py + y;
    const unsigned char* luma = planes[0].data + static_cast<ptrdiff_t>(fy) * planes[0].stride;
    const unsigned char* cb = planes[1].data + static_cast<ptrdiff_t>(fy >> ydec) * planes[1].stride;
    const unsigned char* cr = planes[2].data + static_cast<ptrdiff_t>(fy >> ydec) * planes[2].stride;
    for (int x = 0; x < w; ++x) {
      const int fx = px + x;
      *pixel++ = YCbCrToBgrx(luma[fx], cb[fx >> xdec], cr[fx >> xdec]);
    }
  }
}

StreamDecoder::StreamDecoder(TheoraDataSource& source) : state_(std::make_unique<State>(source)) {}

StreamDecoder::~StreamDecoder() = default;

bool StreamDecoder::open() {
  State& s = *state_;
  s.closeStream();
  s.restartReading(0);
  if (!s.source.isOpen() || !s.readHeaders() || !s.pictureFits() || !s.makeDecoder()) {
    s.closeStream();
    return false;
  }
  const th_pixel_fmt format = s.chosen->info.pixel_fmt;
  s.xdec = (format & 1) ? 0 : 1;
  s.ydec = (format & 2) ? 0 : 1;
  if (!s.indexed) s.buildIndex();
  s.nextFrame = 0;
  s.afterGap = false;
  s.firstFed = 0;
  s.firstShown = 0;
  s.dropToGranule = false;
  return true;
}

int StreamDecoder::width() const { return static_cast<int>(state_->chosen->info.pic_width); }
int StreamDecoder::height() const { return static_cast<int>(state_->chosen->info.pic_height); }
double StreamDecoder::fps() const {
  const th_info& info = state_->chosen->info;
  return info.fps_denominator ? static_cast<double>(info.fps_numerator) / info.fps_denominator : 0.0;
}
int64_t StreamDecoder::frameCount() const { return state_->frames; }

bool StreamDecoder::rewind() { return open(); }

bool StreamDecoder::seekToFrame(int64_t frame) {
  State& s = *state_;
  if (!s.chosen) return false;
  frame = std::max<int64_t>(0, frame);
  int64_t keyframe = 0;
  for (const IndexEntry& e : s.index)
    if (e.keyframe <= frame) keyframe = std::max(keyframe, e.keyframe);
  // Start at the last page that ends a packet before the keyframe: the
  // packets after that one are whole from there on.
  const IndexEntry* start = nullptr;
  for (const IndexEntry& e : s.index)
    if (e.frame < keyframe) start = &e;
  if (!start) {
    if (!open()) return false;
  } else {
    ogg_stream_reset(&s.chosen->stream);
    s.restartReading(start->offset);
    if (!s.makeDecoder()) return false;
    s.dropToGranule = true;
  }
  s.firstFed = keyframe;
  s.firstShown = frame;
  return true;
}

std::unique_ptr<TheoraVideoFrame> StreamDecoder::decodeNext() {
  State& s = *state_;
  if (!s.chosen || !s.decoder) return nullptr;
  ogg_stream_state& stream = s.chosen->stream;
  for (;;) {
    ogg_packet packet;
    const int got = ogg_stream_packetout(&stream, &packet);
    if (got < 0) {  // a gap in the stream: go on with the next packet
      s.afterGap = true;
      continue;
    }
    if (got == 0) {
      ogg_page page;
      if (!s.readPage(page)) return nullptr;
      if (ogg_page_serialno(&page) == stream.serialno) ogg_stream_pagein(&stream, &page);
      continue;
    }
    if (s.dropToGranule) {
      if (packet.granulepos >= 0) {
        s.nextFrame = FrameAfter(th_granule_frame(s.decoder, packet.granulepos));
        s.dropToGranule = false;
        s.afterGap = false;
      }
      continue;
    }
    // Every frame has its packet, so packets are numbered in order; a granule
    // renumbers them only after lost pages. A damaged page's granule far
    // ahead would otherwise keep its frame waiting for ever.
    int64_t number = s.nextFrame++;
    if (s.afterGap && packet.granulepos >= 0) {
      number = th_granule_frame(s.decoder, packet.granulepos);
      s.nextFrame = FrameAfter(number);
      s.afterGap = false;
    }
    if (number < s.firstFed) continue;
    // A failed packet keeps the previous picture, as a dropped frame does.
    // Until one packet has decoded there is no picture at all (the decoder's
    // output planes are not even allocated): such frames are left out.
    if (th_decode_packetin(s.decoder, &packet, nullptr) == 0) s.havePicture = true;
    if (number < s.firstShown || !s.havePicture) continue;
    const double fps = this->fps();
    auto frame = std::make_unique<TheoraVideoFrame>(width(), height(), number,
                                                    fps > 0 ? static_cast<double>(number) / fps : 0.0);
    s.convert(frame->getBuffer());
    return frame;
  }
}

}  // namespace port::video
