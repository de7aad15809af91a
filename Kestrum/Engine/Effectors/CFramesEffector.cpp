#include "Kestrum/Engine/Effectors/CFramesEffector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Kestrum/Engine/CAnimation.h"
#include "Kestrum/Engine/GameObject/CGameObjectBase.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"
#include "hge/hgeAnimation.h"
#include "platform/GameLog.h"

namespace Kestrum {

namespace {

int Sign(int64_t value) { return (value > 0) - (value < 0); }

}  // namespace

CFramesEffector::CFramesEffector() : mCurrent(mKeys.end()) {}

CFramesEffector::~CFramesEffector() = default;

void CFramesEffector::Drive(ZOLTFramework::CEntity* target, hgeAnimation* animation) {
  // Refused (with a Warning row), the effector stays with what it drove.
  if (!AttachTo(target)) return;
  mGameObject = nullptr;
  mAnimation = animation;
  if (!mAnimation) return;
  mAnimation->Stop();
  mAnimation->SetFrame((mMode & MODE_REVERSE) ? mAnimation->GetFrames() - 1 : 0);
}

void CFramesEffector::AttachToGameObject(CGameObjectBase* object) {
  if (!object) {
    GameLog::Instance().Warning("CFramesEffector::AttachToGameObject: no game object given.");
    return;
  }
  Drive(object, object->GetAnimation());
  if (GetParent() == object) mGameObject = object;
}

void CFramesEffector::FollowGameObject() {
  if (!mGameObject) return;
  // Compared, never read: an object the effector has left may be gone.
  if (GetParent() != mGameObject) {
    mGameObject = nullptr;
    mAnimation = nullptr;
    return;
  }
  hgeAnimation* current = mGameObject->GetAnimation();
  if (current == mAnimation) return;
  // The object replaced (and deleted) the animation: the new one takes its
  // place where the old one was, and no longer advances by itself.
  mAnimation = current;
  if (mAnimation) mAnimation->Stop();
}

void CFramesEffector::SetMode(int bits) {
  FollowGameObject();
  mMode = bits;
  mDirection = (mMode & MODE_REVERSE) ? -1 : 1;
  if (mAnimation) mAnimation->SetFrame((mMode & MODE_REVERSE) ? mAnimation->GetFrames() - 1 : 0);
}

void CFramesEffector::SetKey(float time, int frame) {
  if (std::isnan(time)) {
    GameLog::Instance().Warning("CFramesEffector::SetKey: a key needs a time; the key is ignored.");
    return;
  }
  mKeys[time] = frame;
}

bool CFramesEffector::Play() {
  if (mPlaying) return true;
  FollowGameObject();
  if (mKeys.empty() || !GetParent() || !mAnimation) return false;
  const bool reverse = (mMode & MODE_REVERSE) != 0;
  mDirection = reverse ? -1 : 1;
  mCurrent = reverse ? std::prev(mKeys.end()) : mKeys.begin();
  mAnimation->SetFrame(reverse ? mAnimation->GetFrames() - 1 : 0);

  const int64_t diff = int64_t{mCurrent->second} - mAnimation->GetFrame();
  if (diff != 0) {
    mFrameTime = std::fabs(mCurrent->first / static_cast<float>(diff));
    mStep = Sign(diff);
  } else {
    mStep = 0;
    mFrameTime = (reverse && mKeys.size() >= 2) ? mCurrent->first - std::prev(mCurrent)->first : mCurrent->first;
  }
  mStepsLeft = std::max<int64_t>(1, std::abs(diff));
  mAccumulator = -1.0f;
  mPlaying = true;
  Go();
  return true;
}

int CFramesEffector::ShownFrame(int64_t frame) const {
  const int frames = mAnimation->GetFrames();
  frame %= frames;
  return static_cast<int>(frame < 0 ? frame + frames : frame);
}

void CFramesEffector::EnterSegment(Keys::const_iterator from, Keys::const_iterator to) {
  const int64_t df = int64_t{to->second} - from->second;
  const float span = to->first - from->first;
  if (df != 0) {
    mFrameTime = std::fabs(span / static_cast<float>(df));
    mStep = Sign(df);
  } else {
    mStep = 0;
    mFrameTime = std::fabs(span);
  }
  mStepsLeft = std::max<int64_t>(1, std::abs(df));
}

void CFramesEffector::TakeSteps(int64_t count) {
  mAnimation->SetFrame(ShownFrame(mAnimation->GetFrame() + count * mStep));
}

void CFramesEffector::Update(float dt) {
  if (!mPlaying) return;
  FollowGameObject();
  if (mRestartRequested) {
    mRestartRequested = false;
    mPlaying = false;
    if (!Play()) return;
  }
  // The target may have been taken away since the start.
  if (!mAnimation || !GetParent()) return;
  mAccumulator = (mAccumulator == -1.0f) ? 0.0f : mAccumulator + dt;
  // No count of steps fits an infinite time.
  if (std::isinf(mAccumulator)) {
    mAccumulator = 0.0f;
    return;
  }

  // Each segment's steps are taken in one move; a table bouncing for ever
  // skips the whole rounds its time holds once a turn comes back.
  double left = mAccumulator;
  double spent = 0;
  Turn turns[2];
  int turnCount = 0;
  bool roundsSkipped = false;
  while (mFrameTime <= left) {
    // A key is reached by the steps taken towards it, not by the first pass
    // of its frame: a key beyond the frame count keeps its time. Steps of no
    // time (a first key at time 0, or before it) are all taken at once.
    if (mFrameTime <= 0) {
      mAnimation->SetFrame(ShownFrame(mCurrent->second));
    } else {
      const double frameTime = mFrameTime;
      const double rest = std::fmod(left, frameTime);
      // Exact: both are floats, and the count is below 2^53 or beyond any
      // segment's steps.
      const double whole = std::nearbyint((left - rest) / frameTime);
      if (whole < static_cast<double>(mStepsLeft)) {
        TakeSteps(static_cast<int64_t>(whole));
        mStepsLeft -= static_cast<int64_t>(whole);
        left = rest;
        break;
      }
      TakeSteps(mStepsLeft);
      const double segment = frameTime * static_cast<double>(mStepsLeft);
      left -= segment;
      spent += segment;
    }

    // The current key's frame is reached.
    bool turned = false;
    if (mDirection > 0 && IsLastKey()) {
      if (mMode == 4) {
        mRestartRequested = true;
        break;
      }
      if (mMode != 8 && mMode != 12 && mMode != 13) {
        Stop();
        break;
      }
      mDirection = -mDirection;
      turned = true;
    } else if (mDirection < 0 && IsFirstKey()) {
      if (mMode == 5) {
        mRestartRequested = true;
        break;
      }
      if (mMode != 9 && mMode != 12 && mMode != 13) {
        Stop();
        break;
      }
      mDirection = -mDirection;
      turned = true;
    }
    if (mKeys.size() < 2) {
      Stop();
      break;
    }
    const Keys::const_iterator from = mCurrent;
    mCurrent = mDirection > 0 ? std::next(mCurrent) : std::prev(mCurrent);
    EnterSegment(from, mCurrent);
    if (!turned) continue;

    const Turn* seen = std::find_if(turns, turns + turnCount, [this](const Turn& turn) {
      return turn.key == mCurrent && turn.direction == mDirection;
    });
    if (seen == turns + turnCount) {
      if (turnCount < 2) turns[turnCount++] = {mCurrent, mDirection, spent};
      continue;
    }
    // A whole round since this turn: the rounds the time holds are skipped.
    // A round of no time, or one that rounding brought back, ends the update.
    const double round = spent - seen->spent;
    if (roundsSkipped || !(round > 0)) {
      left = 0;
      break;
    }
    left = std::fmod(left, round);
    roundsSkipped = true;
  }
  mAccumulator = static_cast<float>(left);
}

CFramesEffector* CreateFramesEffector() {
  auto* effector = new CFramesEffector();
  if (EntityManager* manager = effector->GetEngine() ? effector->GetEngine()->GetEntityManager() : nullptr)
    manager->RegisterEntity(effector);
  return effector;
}

}  // namespace Kestrum
