#pragma once
// The one owner of everything audible except movie sound: the audio device,
// four lists of named tracks (sounds, music, ambient sounds, voices), the
// three global volumes, the global fading rate, and which music and which
// ambient track are current.
//
// Names are not unique and each list is its own name space; look-ups run
// from the front in load order and compare whole names exactly. Without a
// device everything is inert, except that the loaders report success so
// that scripts go on.
#include <functional>
#include <string>
#include <vector>

#include "port/audio/Audio.h"

namespace ZOLTFramework {
class CSoundTrack;
class CMusicTrack;
class CAmbientSoundTrack;
class CVoiceTrack;
}  // namespace ZOLTFramework

class AudioManager {
 public:
  using CSoundTrack = ZOLTFramework::CSoundTrack;
  using CMusicTrack = ZOLTFramework::CMusicTrack;
  using CAmbientSoundTrack = ZOLTFramework::CAmbientSoundTrack;
  using CVoiceTrack = ZOLTFramework::CVoiceTrack;
  using EndCallback = std::function<void()>;

  AudioManager();
  ~AudioManager();
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;

  // The default device, "global=false", in place of any held one; whether a
  // device is held now.
  bool OpenDevice();
  bool HasDevice() const { return static_cast<bool>(mDevice); }
  // For the movies' own sounds, played beside the tracks.
  const port::audio::DevicePtr& GetDevice() const { return mDevice; }

  // False, with a Warning row, for a file that cannot be read as audio;
  // false without a row when no stream could be made for it.
  bool LoadSound(const std::string& name, const std::string& file, float volume);
  bool LoadMusic(const std::string& name, const std::string& file, float volume);
  bool LoadAmbientSound(const std::string& name, const std::string& file, float volume);
  bool LoadVoice(const std::string& name, const std::string& file, float volume);

  // The first track of the name; null when none.
  CSoundTrack* GetSound(const std::string& name) const;
  CMusicTrack* GetMusic(const std::string& name) const;
  CAmbientSoundTrack* GetAmbientSound(const std::string& name) const;
  CVoiceTrack* GetVoice(const std::string& name) const;
  bool IsSoundLoaded(const std::string& name) const { return GetSound(name) != nullptr; }
  bool IsMusicLoaded(const std::string& name) const { return GetMusic(name) != nullptr; }
  bool IsAmbientSoundLoaded(const std::string& name) const { return GetAmbientSound(name) != nullptr; }
  bool IsVoiceLoaded(const std::string& name) const { return GetVoice(name) != nullptr; }

  // Every track of the name is deleted, without a stop.
  void RemoveSound(const std::string& name);
  void RemoveMusic(const std::string& name);
  void RemoveAmbientSound(const std::string& name);
  void RemoveVoice(const std::string& name);

  // The first sound of the name plays; StopSound stops every one.
  void PlaySound(const std::string& name, bool loop);
  void StopSound(const std::string& name);

  // The named track becomes the current music; the one before stops (fading
  // out when fade is set, its end callback dropped). An unknown name changes
  // nothing. Without a callback the music repeats.
  void PlayMusic(const std::string& name, bool fade);
  void PlayMusic(const std::string& name, bool fade, EndCallback onEnd);
  // Every track of the name stops; the current music is then none.
  void StopMusic(const std::string& name, bool fade);
  // The first track of the name stops at once and rewinds; the current
  // music is then none.
  void StopMusic(const std::string& name);
  void PlayAmbientSound(const std::string& name, bool fade);
  void StopAmbientSound(const std::string& name, bool fade);
  // The first track of the name stops at once; the current ambient record
  // stays, as for an ambient track that ended by itself.
  void StopAmbientSound(const std::string& name);

  // Around focus loss: a current music that plays is paused, and only a
  // paused one resumes, so a finished music is not heard again.
  void PauseCurrentMusic();
  void ResumeCurrentMusic();
  std::string GetCurrentMusicTrackName() const;
  std::string GetCurrentAmbientSoundTrackName() const;

  // Clamped to 0..1; tracks pick them up at their next update.
  void SetSoundVolume(float volume);
  void SetMusicVolume(float volume);
  void SetVoiceVolume(float volume);
  float GetSoundVolume() const { return mSoundVolume; }
  float GetMusicVolume() const { return mMusicVolume; }
  float GetVoiceVolume() const { return mVoiceVolume; }
  // Fade-level units per second; at least 0.01.
  void SetFadingRate(float rate);
  float GetFadingRate() const { return mFadingRate; }

  // Music, ambient, sound, voice, each list in load order. End callbacks run
  // from here and may call back into the manager.
  void Update(float dt);
  // Every track stopped by its kind's rule and deleted.
  void ReleaseAllTracks();

 private:
  template <class Track>
  bool Load(std::vector<Track*>& list, const std::string& name, const std::string& file,
            float volume, bool streaming, const char* failure);
  template <class Track>
  void SwitchCurrent(std::vector<Track*>& list, Track*& current, const std::string& name, bool fade,
                     EndCallback onEnd);
  template <class Track>
  void StopAll(std::vector<Track*>& list, Track*& current, const std::string& name, bool fade);

  port::audio::DevicePtr mDevice;
  std::vector<CSoundTrack*> mSounds;
  std::vector<CMusicTrack*> mMusic;
  std::vector<CAmbientSoundTrack*> mAmbient;
  std::vector<CVoiceTrack*> mVoices;
  float mSoundVolume = 1.0f;
  float mMusicVolume = 0.8f;
  float mVoiceVolume = 1.0f;
  float mFadingRate = 0.2f;
  CMusicTrack* mCurrentMusic = nullptr;
  CAmbientSoundTrack* mCurrentAmbient = nullptr;
};
