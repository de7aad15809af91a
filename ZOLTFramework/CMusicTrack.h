#pragma once
// A music track: read while it plays, at the music volume, fading by default.
// Played without an end callback it repeats until stopped; played with one
// it plays once and calls the callback once at its end.
#include <functional>

#include "ZOLTFramework/CTrack.h"

namespace ZOLTFramework {

class CMusicTrack : public CTrack {
 public:
  using EndCallback = std::function<void()>;

  CMusicTrack(const std::string& name, port::audio::OutputStreamPtr stream, AudioManager* manager,
              int sampleRate);
  ~CMusicTrack() override;

  void Update(float dt) override;
  void ApplyVolume() override;

  // The callback replaces the one held; a fading track fades in (a paused
  // one just goes on).
  void Play(EndCallback onEnd);
  void Play();
  // Play with the callback the track already holds.
  void Resume();
  // Drops the callback uncalled; a fade-out when fading, else an immediate
  // stop and rewind.
  void Stop();
  void Pause();
  // Calls the end callback once when the end has come (see the .cpp).
  void CheckEnd();

  bool HasEndCallback() const { return static_cast<bool>(mOnEnd); }

 private:
  EndCallback mOnEnd;
};

}  // namespace ZOLTFramework
