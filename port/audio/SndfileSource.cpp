#include "port/audio/SndfileSource.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ZOLTFramework/ClampNumber.h"
#include "port/os/Paths.h"
#include "port/services.h"

namespace port::audio {

namespace {

SNDFILE* File(void* file) { return static_cast<SNDFILE*>(file); }

}  // namespace

std::shared_ptr<SndfileSource> SndfileSource::Open(const std::string& path) {
  const std::string native = os::paths::NativePath(path);
  SF_INFO info{};
  SNDFILE* file = native.empty() ? nullptr : sf_open(native.c_str(), SFM_READ, &info);
  if (!file) {
    Log(LogLevel::Warning, "audio: cannot open \"" + path + "\": " + sf_strerror(nullptr));
    return nullptr;
  }
  // A cut file may leave its length unknown (a cut Ogg Vorbis file has no
  // last granule to give it): it is then read until a read comes back short.
  const bool lengthKnown = info.frames != SF_COUNT_MAX;
  if (info.channels < 1 || info.samplerate <= 0 || info.frames <= 0 || (lengthKnown && info.frames > INT32_MAX)) {
    Log(LogLevel::Warning, "audio: \"" + path + "\" has no frames, channels or sample rate");
    sf_close(file);
    return nullptr;
  }
  std::shared_ptr<SndfileSource> source(new SndfileSource());
  source->mFile = file;
  source->mPath = path;
  source->mChannels = info.channels;
  source->mRate = info.samplerate;
  source->mFrames = lengthKnown ? info.frames : INT32_MAX;
  source->mHeaderFrames = info.frames;
  source->mSubFormat = info.format & SF_FORMAT_SUBMASK;
  source->mSeekable = info.seekable != 0;
  return source;
}

SndfileSource::~SndfileSource() {
  if (mFile) sf_close(File(mFile));
}

void SndfileSource::getFormat(int& channelCount, int& sampleRate, SampleFormat& format) {
  channelCount = mChannels;
  sampleRate = mRate;
  switch (mSubFormat) {
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_S8: format = SampleFormat::U8; break;
    case SF_FORMAT_PCM_24: format = SampleFormat::S24; break;
    case SF_FORMAT_PCM_32: format = SampleFormat::S32; break;
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS: format = SampleFormat::Float; break;
    default: format = SampleFormat::S16; break;
  }
}

void SndfileSource::CloseUntilRead() {
  if (!mFile) return;
  sf_close(File(mFile));
  mFile = nullptr;
  mCursor = 0;
}

bool SndfileSource::EnsureOpen() {
  if (mFile) return true;
  const std::string native = os::paths::NativePath(mPath);
  SF_INFO info{};
  SNDFILE* file = native.empty() ? nullptr : sf_open(native.c_str(), SFM_READ, &info);
  if (!file) return false;
  if (info.channels != mChannels || info.samplerate != mRate || info.frames != mHeaderFrames ||
      (info.format & SF_FORMAT_SUBMASK) != mSubFormat) {
    sf_close(file);
    return false;
  }
  mFile = file;
  mCursor = 0;
  return true;
}

bool SndfileSource::SeekTo(int64_t frame) {
  if (!EnsureOpen()) return false;
  if (frame == mCursor) return true;
  if (sf_seek(File(mFile), frame, SEEK_SET) < 0) return false;
  mCursor = frame;
  return true;
}

int64_t SndfileSource::Read(int64_t first, float* out, int64_t count) {
  if (first < 0 || first >= mFrames || count <= 0 || !SeekTo(first)) return 0;
  if (count > mFrames - first) count = mFrames - first;
  const sf_count_t got = sf_readf_float(File(mFile), out, count);
  if (got <= 0) return 0;
  mCursor += got;
  // A damaged float file may hold any bit pattern; what is not a number
  // plays as silence rather than poisoning the whole mix.
  for (float* sample = out, *end = out + got * mChannels; sample != end; ++sample) {
    if (!std::isfinite(*sample)) *sample = 0.0f;
  }
  return got;
}

int64_t SndfileSource::ReadShorts(int16_t* out, int64_t frames) {
  if (mSubFormat != SF_FORMAT_FLOAT && mSubFormat != SF_FORMAT_DOUBLE) {
    return sf_readf_short(File(mFile), out, frames);
  }
  // The library hands out floating-point samples as 16-bit ones unscaled
  // (0.5 would read as 0): they are read as floats and scaled here.
  std::vector<float> floats(static_cast<size_t>(frames) * mChannels);
  const sf_count_t got = sf_readf_float(File(mFile), floats.data(), frames);
  for (size_t i = 0, n = got > 0 ? static_cast<size_t>(got) * mChannels : 0; i < n; ++i) {
    const float sample = std::isfinite(floats[i]) ? floats[i] : 0.0f;
    out[i] = ZOLTFramework::ClampToInteger<int16_t>(std::round(sample * 32768.0f));
  }
  return got;
}

std::vector<int16_t> SndfileSource::ReadAll() {
  std::vector<int16_t> samples;
  if (!SeekTo(0)) return samples;
  // In chunks of at most what the header claims is left, so that a short
  // sound costs no more than itself and a header that claims more than the
  // file holds costs nothing.
  const sf_count_t chunkFrames = std::max<sf_count_t>(1, 131072 / mChannels);
  for (;;) {
    const sf_count_t chunk = std::min<sf_count_t>(chunkFrames, mFrames - mCursor);
    if (chunk <= 0) break;
    const size_t have = samples.size();
    samples.resize(have + static_cast<size_t>(chunk) * mChannels);
    const sf_count_t got = ReadShorts(samples.data() + have, chunk);
    const sf_count_t kept = got > 0 ? got : 0;
    mCursor += kept;
    samples.resize(have + static_cast<size_t>(kept) * mChannels);
    if (kept < chunk || mCursor >= mFrames) break;
  }
  // A short sound would otherwise keep a whole chunk's room for its life.
  samples.shrink_to_fit();
  return samples;
}

}  // namespace port::audio
