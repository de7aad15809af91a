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

  // Only a positive frame time can be stepped through; a frame time too small
  // to lower the accumulated time would never end the loop either.
  while (speed > 0.0f && sinceLastFrame >= speed) {
    float rest = sinceLastFrame - speed;
    if (rest == sinceLastFrame) {
      sinceLastFrame = 0.0f;
      break;
    }
    sinceLastFrame = rest;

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
}
