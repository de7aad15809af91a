#pragma once
// One named audio file behind one output stream, with its own volume, a fade
// level between 0.001 and 0.999 and the flags that decide how play, stop and
// pause act. The audio manager makes, updates and deletes every track; the
// sound, music and ambient entities drive tracks by name.
//
// The stream volume is floor(volume × fade level × kind volume × 100) / 100,
// the kind volume being the manager's sound, music or voice volume.
#include <string>

#include "port/audio/Audio.h"

class AudioManager;

namespace ZOLTFramework {

class CTrack {
 public:
  CTrack(const std::string& name, port::audio::OutputStreamPtr stream, AudioManager* manager,
         int sampleRate);
  virtual ~CTrack();
  CTrack(const CTrack&) = delete;
  CTrack& operator=(const CTrack&) = delete;

  virtual void Update(float dt) = 0;
  virtual void ApplyVolume() = 0;

  // Clamped to 0..1; heard from the next volume application.
  void SetVolume(float volume);
  float GetVolume() const { return mVolume; }
  // Clamped to 0.001..0.999.
  void SetFadeLevel(float level);
  float GetFadeLevel() const { return mFadeLevel; }
  void SetFading(bool fading) { mFading = fading; }
  bool IsFading() const { return mFading; }
  // Raised to 0.01 when smaller; a factor on the manager's fading rate.
  void SetFadingRate(float rate);
  float GetFadingRate() const { return mFadingRate; }
  void SetFadeOnPlay(bool on) { mFadeOnPlay = on; }
  bool IsFadeOnPlay() const { return mFadeOnPlay; }
  void SetFadeOnStop(bool on) { mFadeOnStop = on; }
  bool IsFadeOnStop() const { return mFadeOnStop; }
  bool IsFadingIn() const { return mFadingIn; }
  bool IsFadingOut() const { return mFadingOut; }
  bool IsPaused() const { return mPaused; }

  const std::string& GetName() const { return mName; }
  // Stream length over the sample rate, in seconds, taken at construction.
  float GetDuration() const { return mDuration; }
  int GetSampleRate() const { return mSampleRate; }
  port::audio::OutputStreamPtr GetStream() const { return mStream; }
  AudioManager* GetManager() const { return mManager; }

  // Tracks alive in the process.
  static int GetLiveCount() { return sLiveCount; }

 protected:
  // Sets the stream volume for the given kind volume.
  void ApplyVolumeOf(float kindVolume);
  // Fading clear: only the volume. Otherwise the fade-in rises, the fade-out
  // falls (a finished fade-out stops and rewinds the stream), then the volume.
  void StepFades(float dt);
  bool StreamPlaying() const { return mStream && mStream->isPlaying(); }
  // The manager's fading rate × the track's.
  float CombinedFadingRate() const;

  std::string mName;
  float mFadeLevel = 0.999f;
  float mVolume = 1.0f;
  bool mFading = false;
  float mFadingRate = 1.0f;
  AudioManager* mManager;
  port::audio::OutputStreamPtr mStream;
  bool mFadingIn = false;
  bool mFadingOut = false;
  bool mFadeOnPlay = true;
  bool mFadeOnStop = true;
  bool mPaused = false;
  int mSampleRate;
  float mDuration = 0.0f;

 private:
  static int sLiveCount;
};

}  // namespace ZOLTFramework
