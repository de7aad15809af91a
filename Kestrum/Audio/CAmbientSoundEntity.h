#pragma once
// "AmbientSoundEntity": an invisible entity that drives one ambient track of
// the audio manager, found by name when the entity is made. The track
// repeats until stopped; the manager's current ambient stays as it is.
#include <string>

#include "ZOLTFramework/CAmbientSoundTrack.h"
#include "ZOLTFramework/CEntity.h"

namespace Kestrum {

class CAmbientSoundEntity : public ZOLTFramework::CEntity {
 public:
  explicit CAmbientSoundEntity(const std::string& trackName);
  // Stops the track at once, even mid-fade.
  ~CAmbientSoundEntity() override;

  void PlayAmbientSound(bool fade);
  void StopAmbientSound(bool fade);
  void PauseAmbientSound();
  void SetVolume(float volume);
  float GetVolume() const;
  void SetFadingRate(float rate);
  float GetFadingRate() const;
  bool IsFading() const;
  bool IsPlaying() const;

  ZOLTFramework::CAmbientSoundTrack* GetTrack() const { return mTrack; }

 private:
  std::string mTrackName;
  ZOLTFramework::CAmbientSoundTrack* mTrack = nullptr;
};

CAmbientSoundEntity* CreateAmbientSoundEntity(const std::string& trackName);

}  // namespace Kestrum
