/*
 * Records what the engine asks of the audio library, so tests can check it: each stream setter
 * appends a text line to calls and sets its field, and the factory logs every device open and
 * keeps every stream it makes. Per-path tables give missing files, rates and lengths, with shared
 * defaults otherwise.
 */
#include "port/audio/fake/FakeFactory.h"

#include <algorithm>
#include <cstdio>

namespace port::audio::fake {

void Stream::play() {
  calls.push_back("play");
  playing = true;
}

void Stream::stop() {
  calls.push_back("stop");
  playing = false;
}

void Stream::reset() {
  calls.push_back("reset");
  position = 0;
}

void Stream::setRepeat(bool on) {
  calls.push_back(on ? "setRepeat 1" : "setRepeat 0");
  repeat = on;
}

void Stream::setVolume(float v) {
  char text[32];
  // Two decimals, so 0.5 records as "setVolume 0.50"; Count and LastVolume match this exact text.
  std::snprintf(text, sizeof text, "setVolume %.2f", v);
  calls.push_back(text);
  volume = v;
}

void Stream::setPosition(int p) {
  calls.push_back("setPosition " + std::to_string(p));
  position = p;
}

int Stream::Count(const std::string& call) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

std::string Stream::LastVolume() const {
  for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
    // A starts-with test; an empty string comes back when no volume was set.
    if (it->rfind("setVolume ", 0) == 0) return *it;
  }
  return "";
}

DevicePtr Factory::OpenDevice(const std::string& name, const std::string& parameters) {
  // Logged before the failure check, so refused opens are recorded too.
  devicesOpened.push_back(name + "|" + parameters);
  if (noDevice) return nullptr;
  return std::make_shared<Device>(parameters);
}

SampleSourcePtr Factory::OpenSampleSource(const std::string& path, int fileFormat) {
  if (missing.count(path)) return nullptr;
  auto source = std::make_shared<Source>();
  source->path = path;
  auto it = rates.find(path);
  source->rate = it != rates.end() ? it->second : rate;
  return source;
}

OutputStreamPtr Factory::OpenSound(const DevicePtr& device, const SampleSourcePtr& source,
                                   bool streaming) {
  auto* fakeSource = dynamic_cast<Source*>(source.get());
  // failStreams refuses every stream; so does a null device or a source not made here.
  if (failStreams || !device || !fakeSource) return nullptr;
  auto stream = std::make_shared<Stream>();
  stream->path = fakeSource->path;
  stream->streaming = streaming;
  auto it = lengths.find(stream->path);
  stream->length = it != lengths.end() ? it->second : length;
  streams.push_back(stream);
  return stream;
}

Stream* Factory::StreamOf(const std::string& path) const {
  // Newest first, so a path opened twice gives its latest stream.
  for (auto it = streams.rbegin(); it != streams.rend(); ++it) {
    if ((*it)->path == path) return it->get();
  }
  return nullptr;
}

}  // namespace port::audio::fake
