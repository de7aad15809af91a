#include "port/audio/MixerStream.h"

#include <algorithm>

#include "port/audio/Mixer.h"

namespace port::audio {

namespace {

constexpr int kFractionBits = 32;
constexpr uint64_t kOne = uint64_t(1) << kFractionBits;
constexpr uint64_t kFractionMask = kOne - 1;

inline float Sample(int16_t v) { return v * (1.0f / 32768.0f); }
inline float Sample(float v) { return v; }

// Adds n output frames read from src (count frames, the first at source
// frame 0 of the span) starting at the fixed-point position pos.
template <class T>
void MixSpan(const T* src, int channels, int count, uint64_t pos, uint64_t step, int n,
             float volume, float* out) {
  const int right = channels > 1 ? 1 : 0;
  if (step == kOne && (pos & kFractionMask) == 0) {
    // Same rate, on a frame: a straight copy.
    const T* p = src + (pos >> kFractionBits) * channels;
    for (int k = 0; k < n; ++k, p += channels) {
      out[2 * k] += Sample(p[0]) * volume;
      out[2 * k + 1] += Sample(p[right]) * volume;
    }
    return;
  }
  for (int k = 0; k < n; ++k, pos += step) {
    const int a = static_cast<int>(pos >> kFractionBits);
    const int b = std::min(a + 1, count - 1);
    const float t = static_cast<float>(pos & kFractionMask) * (1.0f / static_cast<float>(kOne));
    const T* pa = src + a * channels;
    const T* pb = src + b * channels;
    const float l = Sample(pa[0]) + (Sample(pb[0]) - Sample(pa[0])) * t;
    const float r = Sample(pa[right]) + (Sample(pb[right]) - Sample(pa[right])) * t;
    out[2 * k] += l * volume;
    out[2 * k + 1] += r * volume;
  }
}

}  // namespace

MixerStream::MixerStream(DevicePtr device, Mixer& mixer, SampleSourcePtr source,
                         std::unique_ptr<FrameStore> frames)
    : mDevice(std::move(device)), mMixer(mixer), mSource(std::move(source)), mFrames(std::move(frames)) {
  // Rounded up, so that a second of any rate takes no more than a second.
  mStep = ((static_cast<uint64_t>(mFrames->Rate()) << kFractionBits) + Mixer::kRate - 1) / Mixer::kRate;
  std::lock_guard<std::mutex> lock(mMixer.Lock());
  mMixer.Add(this);
}

MixerStream::~MixerStream() {
  std::lock_guard<std::mutex> lock(mMixer.Lock());
  mMixer.Remove(this);
}

void MixerStream::play() {
  std::lock_guard<std::mutex> lock(mMixer.Lock());
  mPlaying = true;
}

void MixerStream::stop() {
  std::lock_guard<std::mutex> lock(mMixer.Lock());
  mPlaying = false;
}

bool MixerStream::isPlaying() {
  std::lock_guard<std::mutex> lock(mMixer.Lock());
  return mPlaying;
}

void MixerStream::reset() {
  std::lock_guard<std::mutex> lock(mMixer.Lock());
  mPosition = 0;
}

void MixerStream::setRepeat(bool repeat) {
  std::lock_guard<std::mutex> lock(mMixer.Lock());
  mRepeat = repeat;
}

bool MixerStream::getRepeat() {
  std::lock_guard<std::mutex> lock(mMixer.Lock());
  return mRepeat;
}

void MixerStream::setVolume(float volume) {
  std::lock_guard<std::mutex> lock(mMixer.Lock());
  // Not a number is silence: it must not spread into the rest of the mix.
  mVolume = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

float MixerStream::getVolume() {
  std::lock_guard<std::mutex> lock(mMixer.Lock());
  return mVolume;
}

int MixerStream::getLength() {
  std::lock_guard<std::mutex> lock(mMixer.Lock());
  return static_cast<int>(mFrames->Length());
}

void MixerStream::setPosition(int position) {
  std::lock_guard<std::mutex> lock(mMixer.Lock());
  const int64_t frame = std::clamp<int64_t>(position, 0, mFrames->Length());
  mPosition = static_cast<uint64_t>(frame) << kFractionBits;
}

int MixerStream::getPosition() {
  std::lock_guard<std::mutex> lock(mMixer.Lock());
  return static_cast<int>(mPosition >> kFractionBits);
}

// The natural end of a stream that does not repeat: stopped and rewound.
void MixerStream::End() {
  mPlaying = false;
  mPosition = 0;
}

void MixerStream::MixInto(float* out, int frames) {
  int done = 0;
  while (done < frames && mPlaying) {
    const int64_t length = mFrames->Length();
    if (length <= 0) {
      End();
      break;
    }
    const uint64_t end = static_cast<uint64_t>(length) << kFractionBits;
    if (mPosition >= end) {
      if (!mRepeat) {
        End();
        break;
      }
      mPosition %= end;
      continue;
    }
    const int64_t frame = static_cast<int64_t>(mPosition >> kFractionBits);
    // Output frames that start before the end of the source.
    int n = static_cast<int>(std::min<uint64_t>(frames - done, (end - mPosition + mStep - 1) / mStep));
    const int64_t last = static_cast<int64_t>((mPosition + static_cast<uint64_t>(n - 1) * mStep) >> kFractionBits);
    const int need = static_cast<int>(std::min<int64_t>(last - frame + 2, length - frame));
    const FrameSpan span = mFrames->Frames(frame, need);
    if (span.count == 0) continue;  // unreadable from here: the length has shrunk
    const int64_t readable = mFrames->Length();
    if (readable < length) {
      const uint64_t newEnd = static_cast<uint64_t>(readable) << kFractionBits;
      n = static_cast<int>(std::min<uint64_t>(n, (newEnd - mPosition + mStep - 1) / mStep));
    }
    if (span.count < need && frame + span.count < readable) {
      // A window shorter than the block: mix what it covers with its next
      // frame for the interpolation, then ask again.
      const uint64_t covered = static_cast<uint64_t>(frame + span.count - 1) << kFractionBits;
      n = static_cast<int>(std::min<uint64_t>(n, (covered - mPosition + mStep - 1) / mStep));
      if (n <= 0) n = 1;
    }
    const uint64_t local = mPosition - (static_cast<uint64_t>(frame) << kFractionBits);
    float* target = out + static_cast<size_t>(done) * Mixer::kChannels;
    if (span.s16) {
      MixSpan(span.s16, mFrames->Channels(), span.count, local, mStep, n, mVolume, target);
    } else {
      MixSpan(span.f32, mFrames->Channels(), span.count, local, mStep, n, mVolume, target);
    }
    mPosition += static_cast<uint64_t>(n) * mStep;
    done += n;
    // The last frame mixed ends (or wraps) the stream at once.
    const uint64_t endNow = static_cast<uint64_t>(mFrames->Length()) << kFractionBits;
    if (mPosition >= endNow) {
      if (mRepeat && endNow > 0) {
        mPosition %= endNow;
      } else {
        End();
      }
    }
  }
}

}  // namespace port::audio
