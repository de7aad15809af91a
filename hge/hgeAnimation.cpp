#include "hge/hgeAnimation.h"

#include <cmath>

#include "hge/ColorRGBA.h"

hgeAnimation::hgeAnimation(TextureHandle texture, int frameCount, float fps, float x, float y, float w,
                           float h)
    : hgeSprite(texture, x, y, w, h) {
  origWidth = hge ? hge->GetTextureWidth(texture, true) : 0;
  sinceLastFrame = -1.0f;
  SetSpeed(fps);
  playing = false;
  mode = LOOP;
  delta = 1;
  frames = 1;
  currentFrame = 0;
  SetFrames(frameCount);
  SetFrame(0);
}

void hgeAnimation::SetFrames(int n) {
  if (n < 1) {
    // A frame count below one would make the frame index meaningless.
    if (hge) hge->WriteLogLine("-WARNING: hgeAnimation: frame count %d, one frame used.", n);
    n = 1;
  }
  frames = n;
}

void hgeAnimation::SetSpeed(float fps) {
  speed = 1.0f / fps;
  // 0 fps gives an infinite frame time: the animation stands still.
  if (!(speed > 0.0f) && hge)
    hge->WriteLogLine("-WARNING: hgeAnimation: speed %g fps, the animation stands still.", fps);
}

void hgeAnimation::ResetDirection() {
  if (mode & REVERSE) {
    delta = -1;
    SetFrame(frames - 1);
  } else {
    delta = 1;
    SetFrame(0);
  }
}

void hgeAnimation::Play() {
  playing = true;
  sinceLastFrame = -1.0f;
  ResetDirection();
}

void hgeAnimation::SetMode(int newMode) {
  mode = newMode;
  ResetDirection();
}

void hgeAnimation::Rewind(bool toEnd) { SetFrame(toEnd ? frames - 1 : 0); }

void hgeAnimation::SetTextureRect(float x, float y, float w, float h) {
  hgeSprite::SetTextureRect(x, y, w, h);
  SetFrame(currentFrame);
}

void hgeAnimation::SetFrame(int n) {
  // A frame narrower than one texel or wider than the source image would give
  // no columns; such an animation is one column from the rectangle's corner.
  int frameWidth = TruncateToInt(width);
  int columns = frameWidth >= 1 ? origWidth / frameWidth : 0;
  if (columns < 1) columns = 1;

  n %= frames;
  if (n < 0) n += frames;
  currentFrame = n;

  float xOffset = width * n;
  float y = ty;
  if (xOffset > origWidth - width) {
    y = ty + height * ((n - columns) / columns + 1);
    xOffset = width * ((n - columns) % columns);
  }
  WriteTextureCoords(tx + xOffset, y, width, height);
  ReapplyFlip();
}

void hgeAnimation::Update(float dt) {
  if (!playing) return;
  if (sinceLastFrame == -1.0f)
    sinceLastFrame = 0.0f;
  else
    sinceLastFrame += dt;

  // Only a positive frame time can be stepped through, and no count of
  // frames fits an infinite time.
  if (!(speed > 0.0f) || !(sinceLastFrame >= speed)) return;
  if (std::isinf(sinceLastFrame)) {
    sinceLastFrame = 0.0f;
    return;
  }
  // Both are floats, so the remainder is exact, and so is the count of
  // whole frame times for any count below 2^52.
  const double elapsed = sinceLastFrame, frameTime = speed;
  const double left = std::fmod(elapsed, frameTime);
  const double whole = std::nearbyint((elapsed - left) / frameTime);
  sinceLastFrame = static_cast<float>(left);
  // Beyond any round of frames that an int frame count can make.
  constexpr double kMostSteps = 4611686018427387904.0;  // 2^62
  Advance(whole < kMostSteps ? static_cast<uint64_t>(whole) : static_cast<uint64_t>(kMostSteps));
}

void hgeAnimation::Advance(uint64_t steps) {
  // The states met just after an end: the one after each end, and one more
  // for a frame left beyond a lowered frame count.
  struct AfterEnd {
    int frame, delta;
    uint64_t stepsLeft;
  };
  AfterEnd seen[4];
  int seenCount = 0;
  bool frameToShow = false;
  while (steps > 0 && playing) {
    const bool onGrid = currentFrame >= 0 && currentFrame < frames;
    const uint64_t beforeEnd = !onGrid ? 0 : delta > 0 ? frames - 1 - currentFrame : currentFrame;
    if (steps <= beforeEnd) {
      currentFrame += delta * static_cast<int>(steps);
      frameToShow = true;
      break;
    }
    currentFrame += delta * static_cast<int>(beforeEnd);
    steps -= beforeEnd + 1;
    Step();
    frameToShow = !playing && beforeEnd > 0;
    if (!playing) break;

    int i = 0;
    while (i < seenCount && !(seen[i].frame == currentFrame && seen[i].delta == delta)) ++i;
    if (i < seenCount) {
      steps %= seen[i].stepsLeft - steps;  // the steps of one round
    } else if (seenCount < 4) {
      seen[seenCount++] = {currentFrame, delta, steps};
    }
  }
  if (frameToShow) SetFrame(currentFrame);
}

void hgeAnimation::Step() {
  if (currentFrame + delta == frames) {
    switch (mode) {
      case FORWARD:
      case REVERSE | PINGPONG:
        playing = false;
        break;
      case PINGPONG:
      case PINGPONG | LOOP:
      case REVERSE | PINGPONG | LOOP:
        delta = -delta;
        break;
    }
  } else if (currentFrame + delta < 0) {
    switch (mode) {
      case REVERSE:
      case PINGPONG:
        playing = false;
        break;
      case REVERSE | PINGPONG:
      case PINGPONG | LOOP:
      case REVERSE | PINGPONG | LOOP:
        delta = -delta;
        break;
    }
  }
  if (playing) SetFrame(currentFrame + delta);
}
