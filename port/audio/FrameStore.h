#pragma once
// Where a stream's frames come from while it is mixed: the whole file decoded
// at open (16-bit), or a window onto the file that is read as the mix goes
// (float). Used by the mixer only, with the mixer's lock held.
#include <cstdint>
#include <memory>
#include <vector>

#include "port/audio/SndfileSource.h"

namespace port::audio {

// Frames [first, first + count), interleaved, in one of the two sample types.
struct FrameSpan {
  const int16_t* s16 = nullptr;
  const float* f32 = nullptr;
  int64_t first = 0;
  int count = 0;
};

class FrameStore {
 public:
  virtual ~FrameStore() = default;
  int Channels() const { return mChannels; }
  int Rate() const { return mRate; }
  // Shrinks when a streamed file turns out shorter than its header said.
  int64_t Length() const { return mLength; }
  // Up to count frames from first on; at least two when two exist, none
  // past the end.
  virtual FrameSpan Frames(int64_t first, int count) = 0;

 protected:
  int mChannels = 0;
  int mRate = 0;
  int64_t mLength = 0;
};

class DecodedFrames final : public FrameStore {
 public:
  // Null when nothing could be decoded.
  static std::unique_ptr<DecodedFrames> Decode(SndfileSource& source);
  FrameSpan Frames(int64_t first, int count) override;

 private:
  std::vector<int16_t> mSamples;
};

class StreamedFrames final : public FrameStore {
 public:
  explicit StreamedFrames(std::shared_ptr<SndfileSource> source);
  FrameSpan Frames(int64_t first, int count) override;

 private:
  static constexpr int kCapacity = 4096;  // frames
  std::shared_ptr<SndfileSource> mSource;
  std::vector<float> mBuffer;
  int64_t mBufferFirst = 0;
  int mBufferCount = 0;
};

}  // namespace port::audio
