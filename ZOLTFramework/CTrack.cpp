/*
 * Implements the state every track shares. The constructor takes the duration once from the stream
 * length, and the setters clamp their inputs. StepFades moves the fade level on each update, then
 * the subclass's ApplyVolume sends the combined level to the stream.
 */
#include "ZOLTFramework/CTrack.h"

#include <algorithm>
#include <cmath>

#include "Kestrum/Audio/AudioManager.h"
#include "ZOLTFramework/ClampNumber.h"

namespace ZOLTFramework {

int CTrack::sLiveCount = 0;

CTrack::CTrack(const std::string& name, port::audio::OutputStreamPtr stream, AudioManager* manager,
               int sampleRate)
    : mName(name), mManager(manager), mStream(std::move(stream)), mSampleRate(sampleRate) {
  // Without a stream, or with a zero sample rate, the duration stays 0 and nothing is divided by
  // zero.
  if (mStream && mSampleRate > 0) {
    mDuration = static_cast<float>(mStream->getLength()) / static_cast<float>(mSampleRate);
  }
  ++sLiveCount;
}

CTrack::~CTrack() { --sLiveCount; }

void CTrack::SetVolume(float volume) { mVolume = ClampNumber(volume, 0.0f, 1.0f); }

void CTrack::SetFadeLevel(float level) { mFadeLevel = ClampNumber(level, 0.001f, 0.999f); }

void CTrack::SetFadingRate(float rate) { mFadingRate = AtLeast(rate, 0.01f); }

float CTrack::CombinedFadingRate() const {
  // Without a manager its rate counts as 0.2, so at a track rate of 1 and dt 0.5 the fade level
  // steps by 0.1.
  return (mManager ? mManager->GetFadingRate() : 0.2f) * mFadingRate;
}

void CTrack::ApplyVolumeOf(float kindVolume) {
  if (!mStream) return;
  // The product in single precision, the floor in double: steps of 0.01,
  // rounded down, never above 0.99.
  const float product = mVolume * mFadeLevel * kindVolume;
  mStream->setVolume(static_cast<float>(std::floor(static_cast<double>(product) * 100.0) / 100.0));
}

void CTrack::StepFades(float dt) {
  if (!mFading) {
    ApplyVolume();
    return;
  }
  const float step = CombinedFadingRate() * dt;
  if (mFadingIn) {
    if (mFadeLevel < 0.999f) SetFadeLevel(mFadeLevel + step);
    // Checked after the step, so the flag clears in the same update that the clamp reaches 0.999.
    if (mFadeLevel >= 0.999f) mFadingIn = false;
  }
  if (mFadingOut) {
    if (mFadeLevel > 0.001f) SetFadeLevel(mFadeLevel - step);
    if (mFadeLevel <= 0.001f) {
      if (mStream) {
        mStream->stop();
        mStream->reset();
      }
      mFadingOut = false;
    }
  }
  ApplyVolume();
}

}  // namespace ZOLTFramework
