// Sound files (WAV, Ogg Vorbis and whatever else the decoder recognises) as
// the mixer reads them: decoded whole for a sound, and through a streaming
// window for music, read in order, then after jumps back and past the end.
// Whatever is read must agree with the channel count and length reported.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "port/audio/FrameStore.h"
#include "port/audio/SndfileSource.h"
#include "port/testing/Headless.h"

namespace {

using namespace port::audio;

void Check(bool condition) {
  if (!condition) std::abort();
}

const std::string& Path() {
  static const std::string path = port::testing::MakeTempFolder("fuzz_audio_decode") + "sound.bin";
  return path;
}

// Every span of the store: at most what was asked, none past the end, and
// its samples readable.
void ReadThrough(FrameStore& store, int64_t first, int step) {
  // Every sample is read (damaged float files may hold any bit pattern).
  double sum = 0;
  for (int64_t at = first; at < store.Length() && at < first + 4 * 4096; at += step) {
    const FrameSpan span = store.Frames(at, step);
    Check(span.count >= 0 && span.count <= step && at + span.count <= store.Length());
    const int samples = span.count * store.Channels();
    for (int i = 0; i < samples; ++i) sum += span.s16 ? span.s16[i] : span.f32[i];
    if (span.count == 0) break;
  }
  Check(store.Frames(store.Length(), step).count == 0 && store.Frames(-1, step).count == 0);
  (void)sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = std::fopen(Path().c_str(), "wb");
  Check(file != nullptr);
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  std::shared_ptr<SndfileSource> source = SndfileSource::Open(Path());
  if (!source) return 0;
  Check(source->Channels() > 0 && source->Rate() > 0 && source->Frames() > 0);
  int channels = 0, rate = 0;
  SampleFormat format;
  source->getFormat(channels, rate, format);
  Check(channels == source->Channels() && rate == source->Rate());

  if (std::unique_ptr<DecodedFrames> decoded = DecodedFrames::Decode(*source)) {
    Check(decoded->Channels() == channels && decoded->Length() > 0);
    ReadThrough(*decoded, 0, 1000);
    ReadThrough(*decoded, decoded->Length() / 2, 333);
  }
  StreamedFrames streamed(source);
  ReadThrough(streamed, 0, 1500);
  ReadThrough(streamed, streamed.Length() / 3, 5000);
  ReadThrough(streamed, 0, 2);
  return 0;
}
