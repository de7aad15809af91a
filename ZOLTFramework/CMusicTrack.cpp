#include "ZOLTFramework/CMusicTrack.h"

#include "Kestrum/Audio/AudioManager.h"

namespace ZOLTFramework {

CMusicTrack::CMusicTrack(const std::string& name, port::audio::OutputStreamPtr stream,
                         AudioManager* manager, int sampleRate)
    : CTrack(name, std::move(stream), manager, sampleRate) {
  mFading = true;
}

CMusicTrack::~CMusicTrack() { mOnEnd = nullptr; }

void CMusicTrack::ApplyVolume() { ApplyVolumeOf(mManager ? mManager->GetMusicVolume() : 1.0f); }

void CMusicTrack::Play(EndCallback onEnd) {
  mOnEnd = std::move(onEnd);
  if (!mPaused) {
    mFadingIn = true;
    mFadingOut = false;
  }
  if (mStream) {
    if (mFading && mStream->isPlaying()) {
      // Only the pause ends.
    } else if (mFading && mPaused) {
      mStream->play();  // level and repeat as they were
    } else {
      SetFadeLevel(mFading ? 0.001f : 0.999f);
      ApplyVolume();
      mStream->setRepeat(!mOnEnd);
      mStream->play();
    }
  }
  mPaused = false;
}

void CMusicTrack::Play() { Play(EndCallback()); }

void CMusicTrack::Resume() { Play(std::move(mOnEnd)); }

void CMusicTrack::Stop() {
  mOnEnd = nullptr;
  if (mFading) {
    mFadingIn = false;
    mFadingOut = true;
  } else if (mStream) {
    mStream->stop();
    mStream->reset();
  }
}

void CMusicTrack::Pause() {
  if (mPaused) return;
  mPaused = true;
  if (mStream) mStream->stop();
}

// Fading: the callback is due once less than one fade's worth of time
// remains, so the script can start what follows while this one fades. Not
// fading, or when a frame was long enough for the stream to end (and rewind)
// unseen: it is due once the stream has stopped by itself.
void CMusicTrack::CheckEnd() {
  if (!mOnEnd || !mStream) return;
  bool due = false;
  const bool ended = !mStream->isPlaying() && !mPaused;
  if (mFading) {
    const float position = static_cast<float>(mStream->getPosition()) / static_cast<float>(mSampleRate);
    due = mDuration - position < CombinedFadingRate() || ended;
  } else if (ended) {
    mStream->reset();
    due = true;
  }
  if (!due) return;
  // Taken out first: the callback may play this track again.
  EndCallback onEnd = std::move(mOnEnd);
  mOnEnd = nullptr;
  onEnd();
}

// With a callback held the end test and the fades run whatever the stream
// does; without one, a stopped or paused track is left alone.
void CMusicTrack::Update(float dt) {
  if (mOnEnd) {
    CheckEnd();
  } else if (!StreamPlaying() || mPaused) {
    return;
  }
  StepFades(dt);
}

}  // namespace ZOLTFramework
