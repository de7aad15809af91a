#pragma once
// "MusicEntity": an invisible entity that drives one music track of the
// audio manager, found by name when the entity is made. It plays and stops
// the track directly; the manager's current music stays as it is.
#include <string>

#include "ZOLTFramework/CEntity.h"
#include "ZOLTFramework/CMusicTrack.h"

namespace Kestrum {

class CMusicEntity : public ZOLTFramework::CEntity {
 public:
  explicit CMusicEntity(const std::string& trackName);
  // Stops the track at once, even mid-fade, dropping its end callback.
  ~CMusicEntity() override;

  // Without a callback the track repeats; with one it plays once and the
  // callback runs at its end.
  void PlayMusic(bool fade);
  void PlayMusic(bool fade, ZOLTFramework::CMusicTrack::EndCallback onEnd);
  void StopMusic(bool fade);
  void PauseMusic();
  void SetVolume(float volume);
  void SetFadingRate(float rate);
  float GetFadingRate() const;
  bool IsFading() const;
  bool IsPlaying() const;

  ZOLTFramework::CMusicTrack* GetTrack() const { return mTrack; }

 private:
  std::string mTrackName;
  ZOLTFramework::CMusicTrack* mTrack = nullptr;
};

CMusicEntity* CreateMusicEntity(const std::string& trackName);

}  // namespace Kestrum
