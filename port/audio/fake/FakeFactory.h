#pragma once
// The audio library for tests of its users: no sound, no thread. Streams
// record the calls made on them and answer the state the test sets; the
// factory can refuse the device, a file or a stream.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "port/audio/Audio.h"

namespace port::audio::fake {

class Stream final : public IOutputStream {
 public:
  // Recorded as "play", "stop", "reset", "setRepeat 1", "setVolume 0.79",
  // "setPosition 100"; queries are not recorded.
  void play() override;
  void stop() override;
  bool isPlaying() override { return playing; }
  void reset() override;
  void setRepeat(bool on) override;
  bool getRepeat() override { return repeat; }
  void setVolume(float v) override;
  float getVolume() override { return volume; }
  bool isSeekable() override { return seekable; }
  int getLength() override { return length; }
  void setPosition(int p) override;
  int getPosition() override { return position; }

  // The natural end of a stream that does not repeat: stopped and rewound.
  void Finish() {
    playing = false;
    position = 0;
  }
  int Count(const std::string& call) const;
  // The last "setVolume" call's text, "" when none.
  std::string LastVolume() const;

  std::string path;
  bool streaming = false;
  std::vector<std::string> calls;
  bool playing = false;
  bool repeat = false;
  bool seekable = true;
  float volume = 1.0f;
  int length = 0;
  int position = 0;
};

class Source final : public ISampleSource {
 public:
  void getFormat(int& channelCount, int& sampleRate, SampleFormat& format) override {
    channelCount = channels;
    sampleRate = rate;
    format = SampleFormat::S16;
  }
  std::string path;
  int channels = 2;
  int rate = 44100;
};

class Device final : public IDevice {
 public:
  explicit Device(std::string params) : params(std::move(params)) {}
  const std::string& parameters() const override { return params; }
  std::string params;
};

class Factory final : public IFactory {
 public:
  DevicePtr OpenDevice(const std::string& name, const std::string& parameters) override;
  SampleSourcePtr OpenSampleSource(const std::string& path, int fileFormat) override;
  OutputStreamPtr OpenSound(const DevicePtr& device, const SampleSourcePtr& source,
                            bool streaming) override;

  // The last stream opened on the file; null when none.
  Stream* StreamOf(const std::string& path) const;

  bool noDevice = false;        // OpenDevice fails
  bool failStreams = false;     // OpenSound fails
  std::set<std::string> missing;  // files that do not open
  int rate = 44100;               // of every source, unless in rates
  std::map<std::string, int> rates;
  int length = 44100;             // frames of every stream, unless in lengths
  std::map<std::string, int> lengths;

  std::vector<std::string> devicesOpened;  // "name|parameters"
  std::vector<std::shared_ptr<Stream>> streams;
};

}  // namespace port::audio::fake
