#pragma once
// An output stream of the mixing device. Its state is shared with the
// mixer's thread and guarded by the mixer's lock.
#include <cstdint>
#include <memory>

#include "port/audio/Audio.h"
#include "port/audio/FrameStore.h"

namespace port::audio {

class Mixer;

class MixerStream final : public IOutputStream {
 public:
  MixerStream(DevicePtr device, Mixer& mixer, SampleSourcePtr source,
              std::unique_ptr<FrameStore> frames);
  ~MixerStream() override;
  MixerStream(const MixerStream&) = delete;
  MixerStream& operator=(const MixerStream&) = delete;

  void play() override;
  void stop() override;
  bool isPlaying() override;
  void reset() override;
  void setRepeat(bool repeat) override;
  bool getRepeat() override;
  void setVolume(float volume) override;
  float getVolume() override;
  bool isSeekable() override { return true; }
  int getLength() override;
  void setPosition(int position) override;
  int getPosition() override;

  // Mixer side, lock held: adds this stream's next frames into out.
  void MixInto(float* out, int frames);
  bool Playing() const { return mPlaying; }

 private:
  void End();

  DevicePtr mDevice;  // the mixer lives as long as the device
  Mixer& mMixer;
  SampleSourcePtr mSource;
  std::unique_ptr<FrameStore> mFrames;
  // Source position in frames, 32.32 fixed point, and the step per output
  // frame: exact for every rate, 1.0 at 44100.
  uint64_t mPosition = 0;
  uint64_t mStep = 0;
  bool mPlaying = false;
  bool mRepeat = false;
  float mVolume = 1.0f;
};

}  // namespace port::audio
