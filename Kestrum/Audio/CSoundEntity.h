#pragma once
// "SoundEntity": an invisible entity that drives one sound track of the
// audio manager, found by name once, when the entity is made. It can loop
// the track itself (one play at a time), follows screen pauses through Stop
// and Go, and never owns the track. Without a track every method does
// nothing and the queries give their defaults.
#include <string>

#include "ZOLTFramework/CEntity.h"

class AudioManager;

namespace ZOLTFramework {
class CSoundTrack;
}

namespace Kestrum {

class CSoundEntity : public ZOLTFramework::CEntity {
 public:
  explicit CSoundEntity(const std::string& trackName);
  // Stops the track when the manager still has a sound of its name.
  ~CSoundEntity() override;

  // Replays a stopped looping track, then sets the track volume to the
  // sound volume × the entity volume. The frame time is not used.
  void Update(float dt) override;
  // Pauses a playing stream (screen hidden); Go resumes it unless the
  // script stopped the sound.
  void Stop() override;
  void Go() override;
  // Kept in 0.001..0.999; the track volume follows at once. A value equal
  // to the stored one (once clamped) changes nothing.
  virtual void SetVolume(float volume);

  void PlaySound(bool loop);
  void StopSound();
  void PauseSound();
  void SetCyclic(bool loop);
  void SetFadeOnPlay(bool on);
  void SetFadeOnStop(bool on);
  bool IsFadeOnPlay() const;
  bool IsFadeOnStop() const;
  void SetFading(bool fading);
  bool IsFading() const;
  void SetFadingRate(float rate);
  float GetFadingRate() const;
  void SetStreamResetOnPlay(bool on);
  // Seconds at 44100 frames a second, whatever the file's own rate.
  float GetDuration() const;
  float GetPosition() const;
  void SetPosition(float seconds);
  bool IsPlaying() const;
  // Forgets the track without stopping it.
  void ReleaseTrack() { mTrack = nullptr; }

  ZOLTFramework::CSoundTrack* GetTrack() const { return mTrack; }
  float GetVolume() const { return mVolume; }
  bool IsLooping() const { return mLoop; }
  bool IsSoundPaused() const { return mSoundPaused; }
  bool IsStopped() const { return mStopped; }
  // For an owner that plays the track itself (a video resuming its sound).
  void SetStopped(bool stopped) { mStopped = stopped; }

 private:
  AudioManager* Audio() const;

  bool mLoop = false;
  bool mSoundPaused = false;  // by Stop, while the stream played
  bool mStopped = true;       // by StopSound and PauseSound
  float mVolume = 1.0f;
  std::string mTrackName;
  ZOLTFramework::CSoundTrack* mTrack = nullptr;
};

// Made, registered with the entity manager and owned by it.
CSoundEntity* CreateSoundEntity(const std::string& trackName);

}  // namespace Kestrum
