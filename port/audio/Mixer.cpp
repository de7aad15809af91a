/*
 * Each render zeroes the block, adds every playing stream under the lock, then clamps the sum to
 * [-1, 1].
 */
#include "port/audio/Mixer.h"

#include <algorithm>

#include "port/audio/MixerStream.h"

namespace port::audio {

void Mixer::Render(float* out, int frames) {
  // Streams only add into the block, so it starts as silence.
  std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
  std::lock_guard<std::mutex> lock(mMutex);
  for (MixerStream* stream : mStreams) {
    if (stream->Playing()) stream->MixInto(out, frames);
  }
  for (size_t i = 0, n = static_cast<size_t>(frames) * kChannels; i < n; ++i) {
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
}

void Mixer::Add(MixerStream* stream) { mStreams.push_back(stream); }

void Mixer::Remove(MixerStream* stream) {
  // Erases every entry of the stream.
  mStreams.erase(std::remove(mStreams.begin(), mStreams.end(), stream), mStreams.end());
}

}  // namespace port::audio
