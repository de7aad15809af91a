#pragma once
// A sound effect: decoded whole, played at the sound volume; it may loop and
// rewind on each play.
#include "ZOLTFramework/CTrack.h"

namespace ZOLTFramework {

class CSoundTrack : public CTrack {
 public:
  using CTrack::CTrack;

  void Update(float dt) override;
  void ApplyVolume() override;

  // Starts or resumes the stream, with a fade-in when the track fades on
  // play; a playing stream is not restarted.
  void Play(bool loop);
  // A fade-out when the track fades on stop, else an immediate stop and
  // rewind; either way the loop ends.
  void Stop();
  // Stops the stream where it is; play resumes it.
  void Pause();
  // Seconds, at the stream's own rate.
  float GetPosition() const;

  void SetLoop(bool loop) { mLoop = loop; }
  bool IsLoop() const { return mLoop; }
  void SetResetOnPlay(bool on) { mResetOnPlay = on; }
  bool IsResetOnPlay() const { return mResetOnPlay; }

 protected:
  bool mLoop = false;
  bool mResetOnPlay = false;
};

}  // namespace ZOLTFramework
