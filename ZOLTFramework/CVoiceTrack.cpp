/*
 * A voice track's volume uses the manager's voice volume, or 1 without a manager.
 */
#include "ZOLTFramework/CVoiceTrack.h"

#include "Kestrum/Audio/AudioManager.h"

namespace ZOLTFramework {

void CVoiceTrack::ApplyVolume() { ApplyVolumeOf(mManager ? mManager->GetVoiceVolume() : 1.0f); }

}  // namespace ZOLTFramework
