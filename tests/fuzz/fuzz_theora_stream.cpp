// Ogg files as the video clips read them: the headers of the first Theora
// stream, the page index, the frames in order, then seeks, and a rewind and
// a seek after the file was rewritten with the input's second Ogg file, if
// it has one. Every frame handed out must have the stream's picture size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "port/video/DataSource.h"
#include "port/video/StreamDecoder.h"
#include "tests/fuzz/SecondOggFile.h"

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

// The input's bytes, and once rewritten those of its second Ogg file.
class RewrittenSource : public TheoraDataSource {
 public:
  RewrittenSource(const uint8_t* data, size_t size)
      : first_(std::vector<uint8_t>(data, data + size), "fuzz.ogv"),
        second_(std::vector<uint8_t>(data + SecondOggFile(data, size), data + size), "fuzz.ogv") {}

  void Rewrite() { rewritten_ = true; }
  bool isOpen() const override { return true; }
  int read(void* buffer, int bytes) override { return Current().read(buffer, bytes); }
  void seek(uint64_t offset) override { Current().seek(offset); }
  uint64_t size() const override { return rewritten_ ? second_.size() : first_.size(); }
  const std::string& getFilename() const override { return first_.getFilename(); }

 private:
  TheoraMemoryFileDataSource& Current() { return rewritten_ ? second_ : first_; }

  TheoraMemoryFileDataSource first_;
  TheoraMemoryFileDataSource second_;
  bool rewritten_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RewrittenSource source(data, size);
  StreamDecoder decoder(source);
  if (!decoder.open()) return 0;
  Check(decoder.width() > 0 && decoder.height() > 0 && decoder.frameCount() >= 0);
  DecodeSome(decoder);
  if (decoder.seekToFrame(decoder.frameCount() / 2)) DecodeSome(decoder);
  if (decoder.seekToFrame(decoder.frameCount() + 7)) DecodeSome(decoder);
  source.Rewrite();
  if (!decoder.rewind()) return 0;
  DecodeSome(decoder);
  if (decoder.seekToFrame(decoder.frameCount() / 2)) DecodeSome(decoder);
  return 0;
}
