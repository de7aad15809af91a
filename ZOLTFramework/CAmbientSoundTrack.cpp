/*
 * Plays the ambient track at the audio manager's sound volume, or at full volume without a
 * manager.
 */
#include "ZOLTFramework/CAmbientSoundTrack.h"

#include "Kestrum/Audio/AudioManager.h"

namespace ZOLTFramework {

void CAmbientSoundTrack::ApplyVolume() {
  ApplyVolumeOf(mManager ? mManager->GetSoundVolume() : 1.0f);
}

}  // namespace ZOLTFramework
