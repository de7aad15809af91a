/*
 * Opens a movie's sound file as a non-repeating output stream on the audio manager's device and
 * exposes it through IMovieSound, keeping the rate and channel count read at open. A replaceable
 * opener takes over every open when it is set, and the volume is read from the audio manager.
 */
#include "Kestrum/Video/MovieSound.h"

#include "Kestrum/Audio/AudioManager.h"
#include "ZOLTFramework/CEngine.h"
#include "port/audio/Audio.h"

namespace ZOLTFramework {

namespace {

// Empty by default; when set, it handles every call to OpenMovieSound.
MovieSoundOpener gOpener;

AudioManager* Audio() {
  CEngine* engine = CEngine::GetInstance();
  return engine ? engine->GetAudioManager() : nullptr;
}

// Forwards each call to the stream and answers the rate and channel queries from the values stored
// at construction.
class StreamSound final : public IMovieSound {
 public:
  StreamSound(port::audio::OutputStreamPtr stream, int rate, int channels)
      : mStream(std::move(stream)), mRate(rate), mChannels(channels) {}
  int GetSampleRate() const override { return mRate; }
  int GetChannelCount() const override { return mChannels; }
  void Play() override { mStream->play(); }
  void Stop() override { mStream->stop(); }
  void Reset() override { mStream->reset(); }
  bool IsPlaying() override { return mStream->isPlaying(); }
  int GetPosition() override { return mStream->getPosition(); }
  int GetLength() override { return mStream->getLength(); }
  void SetVolume(float volume) override { mStream->setVolume(volume); }

 private:
  port::audio::OutputStreamPtr mStream;
  int mRate;
  int mChannels;
};

}  // namespace

// The sound plays on the audio manager's device; without one the movie is
// silent and runs on its frame clock.
std::unique_ptr<IMovieSound> OpenMovieSound(const std::string& file) {
  // A test opener bypasses the audio device check.
  if (gOpener) return gOpener(file);
  AudioManager* audio = Audio();
  if (!audio || !audio->HasDevice()) return nullptr;
  port::audio::SampleSourcePtr source = port::audio::OpenSampleSource(file, 0);
  if (!source) return nullptr;
  int channels = 0, rate = 0;
  port::audio::SampleFormat format;
  // The rate and channel count are read before the source is handed to the stream.
  source->getFormat(channels, rate, format);
  port::audio::OutputStreamPtr stream = port::audio::OpenSound(audio->GetDevice(), source, false);
  if (!stream) return nullptr;
  stream->setRepeat(false);
  return std::make_unique<StreamSound>(std::move(stream), rate, channels);
}

float MovieSoundVolume(bool useSoundVolume) {
  const AudioManager* audio = Audio();
  // Without an audio manager, the fixed fallbacks are 1.0 for sound and 0.8 for music.
  if (!audio) return useSoundVolume ? 1.0f : 0.8f;
  return useSoundVolume ? audio->GetSoundVolume() : audio->GetMusicVolume();
}

MovieSoundOpener SetMovieSoundOpener(MovieSoundOpener opener) {
  // Swapping returns the previous opener to the caller.
  std::swap(gOpener, opener);
  return opener;
}

}  // namespace ZOLTFramework
