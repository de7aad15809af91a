#pragma once
// A voice line: a sound track read while it plays, at the voice volume.
#include "ZOLTFramework/CSoundTrack.h"

namespace ZOLTFramework {

class CVoiceTrack : public CSoundTrack {
 public:
  using CSoundTrack::CSoundTrack;
  void ApplyVolume() override;
};

}  // namespace ZOLTFramework
