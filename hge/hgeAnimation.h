#pragma once
#include <cstdint>

#include "hge/hgeSprite.h"

// A sprite whose texture rectangle steps through equally sized frames laid
// out in a grid on one texture. Later rows of the grid start again at the
// rectangle's own left edge and wrap at origWidth.
class hgeAnimation : public hgeSprite {
 public:
  // Mode bits.
  enum { FORWARD = 0, REVERSE = 1, PINGPONG = 2, LOOP = 4 };

  hgeAnimation(TextureHandle texture, int frames, float fps, float x, float y, float w, float h);
  hgeAnimation(const hgeAnimation& other) = default;
  hgeAnimation& operator=(const hgeAnimation& other) = default;

  void Play();
  void Stop() { playing = false; }
  void Resume() { playing = true; }
  // Takes every frame step the time holds at once, however many.
  void Update(float dt);
  bool IsPlaying() const { return playing; }

  void SetMode(int mode);
  int GetMode() const { return mode; }
  void SetFrame(int n);
  int GetFrame() const { return currentFrame; }
  void Rewind(bool toEnd);
  void SetFrames(int n);
  int GetFrames() const { return frames; }
  // In frames per second.
  void SetSpeed(float fps);
  float GetSpeed() const { return 1.0f / speed; }
  void SetOrigWidth(int width) { origWidth = width; }
  int GetOrigWidth() const { return origWidth; }
  void SetTextureRect(float x, float y, float w, float h);

 protected:
  void ResetDirection();

  int origWidth;
  bool playing;
  float speed;  // seconds per frame
  float sinceLastFrame;
  int mode;
  int delta;
  int frames;
  int currentFrame;

 private:
  // One frame step, with what the mode does at either end.
  void Step();
  // `steps` frame steps: each run between the ends in one move, and whole
  // rounds skipped once the state after an end comes back.
  void Advance(uint64_t steps);
};
