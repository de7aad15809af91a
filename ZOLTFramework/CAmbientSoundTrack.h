#pragma once
// An ambient loop: a music track played at the sound volume, always without
// an end callback, so it repeats until stopped.
#include "ZOLTFramework/CMusicTrack.h"

namespace ZOLTFramework {

class CAmbientSoundTrack : public CMusicTrack {
 public:
  using CMusicTrack::CMusicTrack;
  void ApplyVolume() override;
};

}  // namespace ZOLTFramework
