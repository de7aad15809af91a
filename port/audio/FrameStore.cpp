/*
 * Serves frames to the mixer from two stores: DecodedFrames points straight into the 16-bit
 * samples decoded at open, while StreamedFrames keeps a window of up to 4096 float frames over the
 * file and reads on as positions advance. Both return an empty span for a position outside [0,
 * length).
 */
#include "port/audio/FrameStore.h"

#include <algorithm>
#include <cstring>

namespace port::audio {

std::unique_ptr<DecodedFrames> DecodedFrames::Decode(SndfileSource& source) {
  std::unique_ptr<DecodedFrames> frames(new DecodedFrames());
  frames->mSamples = source.ReadAll();
  frames->mChannels = source.Channels();
  frames->mRate = source.Rate();
  frames->mLength = static_cast<int64_t>(frames->mSamples.size()) / source.Channels();
  // Fewer samples than one whole frame yield null, which OpenSound reports as a failed open.
  if (frames->mLength == 0) return nullptr;
  return frames;
}

FrameSpan DecodedFrames::Frames(int64_t first, int count) {
  FrameSpan span;
  span.first = first;
  if (first < 0 || first >= mLength) return span;
  span.s16 = mSamples.data() + first * mChannels;
  span.count = static_cast<int>(std::min<int64_t>(count, mLength - first));
  return span;
}

StreamedFrames::StreamedFrames(std::shared_ptr<SndfileSource> source) : mSource(std::move(source)) {
  mChannels = mSource->Channels();
  mRate = mSource->Rate();
  mLength = mSource->Frames();
  mBuffer.resize(static_cast<size_t>(kCapacity) * mChannels);
}

FrameSpan StreamedFrames::Frames(int64_t first, int count) {
  FrameSpan span;
  span.first = first;
  if (first < 0 || first >= mLength) return span;
  const int64_t bufferEnd = mBufferFirst + mBufferCount;
  // Any position before the window or past its end starts an empty window; a position exactly at
  // its end reads on with nothing kept.
  if (first < mBufferFirst || first > bufferEnd) {  // a jump: start afresh
    mBufferFirst = first;
    mBufferCount = 0;
  }
  int have = static_cast<int>(mBufferFirst + mBufferCount - first);
  const int wanted = static_cast<int>(std::min<int64_t>({count, kCapacity, mLength - first}));
  if (have < wanted) {
    // Keep what is still ahead, then read on up to the capacity.
    std::memmove(mBuffer.data(), mBuffer.data() + (first - mBufferFirst) * mChannels,
                 sizeof(float) * static_cast<size_t>(have) * mChannels);
    mBufferFirst = first;
    mBufferCount = have;
    const int64_t from = first + have;
    // Example: with 1000 frames still buffered ahead of first, up to 3096 more are read, filling
    // the window to 4096.
    const int64_t toRead = std::min<int64_t>(kCapacity - have, mLength - from);
    const int64_t got = mSource->Read(from, mBuffer.data() + static_cast<size_t>(have) * mChannels, toRead);
    mBufferCount += static_cast<int>(got);
    // A damaged or short file ends where reading stopped.
    if (got < toRead) mLength = from + got;
    have = mBufferCount;
  }
  span.f32 = mBuffer.data() + (first - mBufferFirst) * mChannels;
  // Limited by what the window holds, which after a short read can be fewer than wanted.
  span.count = std::min(have, static_cast<int>(std::min<int64_t>(count, mLength - first)));
  return span;
}

}  // namespace port::audio
