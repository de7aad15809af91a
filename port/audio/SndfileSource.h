#pragma once
// A sample source on libsndfile: any format it reads, found from the file's
// contents. Reads are frames as float or 16-bit, from any position.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "port/audio/Audio.h"

namespace port::audio {

class SndfileSource final : public ISampleSource {
 public:
  // Null, with the reason in the platform log, for a file that is missing,
  // empty, not audio, or has no frames or no sample rate. A file whose
  // length is unknown (cut short) counts the largest int of frames and
  // ends at its first short read.
  static std::shared_ptr<SndfileSource> Open(const std::string& path);
  ~SndfileSource() override;
  SndfileSource(const SndfileSource&) = delete;
  SndfileSource& operator=(const SndfileSource&) = delete;

  void getFormat(int& channelCount, int& sampleRate, SampleFormat& format) override;

  int Channels() const { return mChannels; }
  int Rate() const { return mRate; }
  int64_t Frames() const { return mFrames; }
  bool Seekable() const { return mSeekable; }
  const std::string& Path() const { return mPath; }

  // Up to count frames from frame first on, interleaved; the number read.
  // Fewer than asked means the end of the file or a damaged part.
  int64_t Read(int64_t first, float* out, int64_t count);
  // Every frame from the start, as 16-bit samples.
  std::vector<int16_t> ReadAll();
  // Closes the file, and with it the decoder's state, until a read needs it
  // again: a sound decoded whole keeps no decoder. A file that changed on
  // disk in between reads as its end.
  void CloseUntilRead();

 private:
  SndfileSource() = default;
  bool EnsureOpen();
  bool SeekTo(int64_t frame);
  // Up to `frames` frames from the cursor as 16-bit samples; the number read.
  int64_t ReadShorts(int16_t* out, int64_t frames);

  void* mFile = nullptr;  // SNDFILE*
  std::string mPath;
  int mChannels = 0;
  int mRate = 0;
  int64_t mFrames = 0;  // the largest int when the file does not tell
  int64_t mHeaderFrames = 0;  // as the file told it, to know the file again
  int mSubFormat = 0;
  bool mSeekable = false;
  int64_t mCursor = 0;  // the frame the next read gives
};

}  // namespace port::audio
