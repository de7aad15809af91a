#pragma once
// The sound child of a video: an invisible entity that holds the video's
// sound track, looked up once by name, with its loop and stopped flags. It
// is attached to the video but never registered with the entity manager;
// the video deletes it. (It stands for the sound entity's role here and
// does only what the video asks of it.)
#include <string>

#include "ZOLTFramework/CEntity.h"

namespace ZOLTFramework {
class CSoundTrack;
}

namespace Kestrum {

class CVideoSoundEntity : public ZOLTFramework::CEntity {
 public:
  explicit CVideoSoundEntity(const std::string& trackName);

  // Null without an audio device or when the track never loaded.
  ZOLTFramework::CSoundTrack* GetTrack() const { return mTrack; }
  void SetCyclic(bool loop) { mLoop = loop; }
  bool IsCyclic() const { return mLoop; }
  void SetStopped(bool stopped) { mStopped = stopped; }
  bool IsStopped() const { return mStopped; }
  // The track stops and rewinds; the entity is stopped.
  void StopSound();

 private:
  std::string mTrackName;
  ZOLTFramework::CSoundTrack* mTrack = nullptr;
  bool mLoop = false;
  bool mStopped = true;
};

}  // namespace Kestrum
