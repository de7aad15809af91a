#pragma once
// The audio library the engine plays through: an output device, sample
// sources (decoded files) and output streams that play a source on a device,
// whole in memory or read on demand. Every object is shared by counted
// references; a stream holds its source and its device.
//
// Streams of the real factory are mixed by port/audio's Mixer on the audio
// device's own thread; all calls here come from the main thread.
#include <cstdint>
#include <memory>
#include <string>

namespace port::audio {

enum class SampleFormat { U8, S16, S24, S32, Float };

// An opened audio file.
class ISampleSource {
 public:
  virtual ~ISampleSource() = default;
  virtual void getFormat(int& channelCount, int& sampleRate, SampleFormat& format) = 0;
};

// One source playing on one device. Positions and lengths are frames at the
// source's own rate.
class IOutputStream {
 public:
  virtual ~IOutputStream() = default;
  // From the current position; a playing stream just goes on.
  virtual void play() = 0;
  // Pauses; the position stays.
  virtual void stop() = 0;
  // True from play until stop or the end of a stream that does not repeat,
  // which also rewinds it to 0.
  virtual bool isPlaying() = 0;
  // Back to position 0; playing or not stays as it is.
  virtual void reset() = 0;
  // A repeating stream loops seamlessly.
  virtual void setRepeat(bool repeat) = 0;
  virtual bool getRepeat() = 0;
  // Linear, 0..1 (clamped), heard from the next mixed block.
  virtual void setVolume(float volume) = 0;
  virtual float getVolume() = 0;
  virtual bool isSeekable() = 0;
  virtual int getLength() = 0;
  virtual void setPosition(int position) = 0;
  virtual int getPosition() = 0;
};

// The output device. Opaque to its users: they only hand it to OpenSound.
class IDevice {
 public:
  virtual ~IDevice() = default;
  virtual const std::string& parameters() const = 0;
};

using DevicePtr = std::shared_ptr<IDevice>;
using SampleSourcePtr = std::shared_ptr<ISampleSource>;
using OutputStreamPtr = std::shared_ptr<IOutputStream>;

// Makes the objects above. Every failure is a null result; the reason goes
// to the platform log.
class IFactory {
 public:
  virtual ~IFactory() = default;
  // The default device for an empty name. The parameter text is kept and
  // has no effect here. The device closes when its last holder lets go.
  virtual DevicePtr OpenDevice(const std::string& name, const std::string& parameters) = 0;
  // The file's format is found from its contents; fileFormat 0 asks for that.
  virtual SampleSourcePtr OpenSampleSource(const std::string& path, int fileFormat) = 0;
  // streaming false decodes the whole source now; true reads it while playing.
  virtual OutputStreamPtr OpenSound(const DevicePtr& device, const SampleSourcePtr& source,
                                    bool streaming) = 0;
};

// Shortcuts through the factory installed in port::Services().
DevicePtr OpenDevice(const std::string& name, const std::string& parameters);
SampleSourcePtr OpenSampleSource(const std::string& path, int fileFormat = 0);
OutputStreamPtr OpenSound(const DevicePtr& device, const SampleSourcePtr& source, bool streaming);

}  // namespace port::audio
