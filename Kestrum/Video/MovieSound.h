#pragma once
// The sound file beside a movie: one stream, decoded whole, played on the
// audio manager's device. The movie's clock follows its position.
#include <functional>
#include <memory>
#include <string>

namespace ZOLTFramework {

class IMovieSound {
 public:
  virtual ~IMovieSound() = default;
  virtual int GetSampleRate() const = 0;
  virtual int GetChannelCount() const = 0;
  virtual void Play() = 0;
  // Pauses; the position stays.
  virtual void Stop() = 0;
  virtual void Reset() = 0;
  virtual bool IsPlaying() = 0;
  // Frames at the file's own rate.
  virtual int GetPosition() = 0;
  virtual int GetLength() = 0;
  virtual void SetVolume(float volume) = 0;
};

// Opens a movie's sound with its repeat off; null without an audio device or
// when the file cannot be read as audio.
std::unique_ptr<IMovieSound> OpenMovieSound(const std::string& file);
// The audio manager's sound volume, or its music volume.
float MovieSoundVolume(bool useSoundVolume);

// Tests open sounds of their own; returns the opener it replaces. An empty
// opener puts the audio manager's back.
using MovieSoundOpener = std::function<std::unique_ptr<IMovieSound>(const std::string& file)>;
MovieSoundOpener SetMovieSoundOpener(MovieSoundOpener opener);

}  // namespace ZOLTFramework
