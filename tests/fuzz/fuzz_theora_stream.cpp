// Ogg files as the video clips read them: the headers of the first Theora
// stream, the page index, the frames in order, then a seek and a rewind.
// Every frame handed out must have the stream's picture size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "port/video/DataSource.h"
#include "port/video/StreamDecoder.h"

namespace {

using namespace port::video;

void Check(bool condition) {
  if (!condition) std::abort();
}

// A damaged stream may hold any number of packets; a few dozen frames show
// whatever the decoder does with them.
constexpr int kFramesRead = 40;

void DecodeSome(StreamDecoder& decoder) {
  for (int i = 0; i < kFramesRead; ++i) {
    std::unique_ptr<TheoraVideoFrame> frame = decoder.decodeNext();
    if (!frame) return;
    Check(frame->getWidth() == decoder.width() && frame->getHeight() == decoder.height());
    Check(frame->getFrameNumber() >= 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TheoraMemoryFileDataSource source(std::vector<uint8_t>(data, data + size), "fuzz.ogv");
  StreamDecoder decoder(source);
  if (!decoder.open()) return 0;
  Check(decoder.width() > 0 && decoder.height() > 0 && decoder.frameCount() >= 0);
  DecodeSome(decoder);
  if (decoder.seekToFrame(decoder.frameCount() / 2)) DecodeSome(decoder);
  if (decoder.seekToFrame(decoder.frameCount() + 7)) DecodeSome(decoder);
  if (decoder.rewind()) DecodeSome(decoder);
  return 0;
}
