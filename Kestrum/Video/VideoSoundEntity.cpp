/*
 * Builds the video's invisible sound child, looking its track up once by name, and stops that
 * track when asked.
 */
#include "Kestrum/Video/VideoSoundEntity.h"

#include "Kestrum/Audio/AudioManager.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/CSoundTrack.h"

namespace Kestrum {

CVideoSoundEntity::CVideoSoundEntity(const std::string& trackName) : mTrackName(trackName) {
  mVisible = false;
  AudioManager* audio = GetEngine() ? GetEngine()->GetAudioManager() : nullptr;
  // Without an engine or an audio manager the track stays null.
  if (audio) mTrack = audio->GetSound(trackName);
}

void CVideoSoundEntity::StopSound() {
  mStopped = true;
  if (mTrack) mTrack->Stop();
}

}  // namespace Kestrum
