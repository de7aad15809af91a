#include "ZOLTFramework/CSoundTrack.h"

#include "Kestrum/Audio/AudioManager.h"

namespace ZOLTFramework {

void CSoundTrack::ApplyVolume() { ApplyVolumeOf(mManager ? mManager->GetSoundVolume() : 1.0f); }

void CSoundTrack::Play(bool loop) {
  const bool fadeIn = mFading && mFadeOnPlay;
  if (!mPaused) {  // a paused track keeps its fade flags
    mFadingIn = fadeIn;
    mFadingOut = false;
  }
  if (mStream) {
    if (mResetOnPlay) mStream->reset();
    if (fadeIn) {
      if (mStream->isPlaying()) {
        mPaused = false;
        mLoop = loop;
        return;
      }
      if (!mPaused) {
        SetFadeLevel(0.001f);
        ApplyVolume();
      }
    } else {
      SetFadeLevel(0.999f);
      ApplyVolume();
    }
    mStream->play();
  }
  mPaused = false;
  mLoop = loop;
}

void CSoundTrack::Stop() {
  mLoop = false;
  if (mFading && mFadeOnStop) {
    mFadingIn = false;
    mFadingOut = true;
    return;
  }
  // Also a fading track that does not fade on stop: a stop always stops.
  if (mStream) {
    mStream->stop();
    mStream->reset();
  }
}

void CSoundTrack::Pause() {
  if (mPaused) return;
  mPaused = true;
  if (mStream) mStream->stop();
}

float CSoundTrack::GetPosition() const {
  if (!mStream || mSampleRate <= 0) return 0.0f;
  return static_cast<float>(mStream->getPosition()) / static_cast<float>(mSampleRate);
}

// A looping track is restarted when it has stopped; its fades then run as
// any other's, so a looping track that fades on play fades in again.
void CSoundTrack::Update(float dt) {
  if (mPaused) return;
  if (mLoop && !StreamPlaying()) Play(true);
  StepFades(dt);
}

}  // namespace ZOLTFramework
