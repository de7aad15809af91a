#pragma once
#include <cstdint>
#include <map>

#include "ZOLTFramework/CEffector.h"

class hgeAnimation;

namespace Kestrum {

class CGameObjectBase;

// Plays the frames of an animation along a time table instead of at the
// animation's own rate: each key says which frame must show at which time,
// and the effector walks the animation frame by frame from key to key so
// that every key's frame is reached at its time.
//
// Modes, by exact value at the far end of the table: 0 and 1 stop; 4
// restarts after the last key, 5 after the first; 8 (9 backwards) turns
// once and stops where it started; 12 and 13 bounce for ever.
class CFramesEffector : public ZOLTFramework::CEffector {
 public:
  enum EMode {
    MODE_REVERSE = 1,
    MODE_LOOP = 4,
    MODE_PINGPONG = 8,
  };

  CFramesEffector();
  ~CFramesEffector() override;

  void Update(float dt) override;

  // Sets the direction; a driven animation goes to its first frame (its last
  // when reversed).
  virtual void SetMode(int bits);
  // One frame per time: a key of an existing time replaces it.
  virtual void SetKey(float time, int frame);
  // Starts from the first key (the last when reversed). True when playing,
  // also when it already was; false without keys, target or animation.
  virtual bool Play();

  // Attaches to the target and drives the animation it draws: the animation
  // no longer advances by itself and goes to its first frame (its last when
  // reversed). The animation is the target's; it must live while driven.
  // An attachment AttachTo refuses changes nothing.
  void Drive(ZOLTFramework::CEntity* target, hgeAnimation* animation);
  // Drive with the game object's animation. When the object is given
  // another animation, the effector drives that one from its next update
  // on; moved away from the object, it drives nothing.
  void AttachToGameObject(CGameObjectBase* object);
  hgeAnimation* GetDrivenAnimation() const { return mAnimation; }
  bool IsPlaying() const { return mPlaying; }

 private:
  using Keys = std::map<float, int>;
  // Where the walk was just after it turned at an end, and the time spent
  // in the update until then.
  struct Turn {
    Keys::const_iterator key;
    int direction;
    double spent;
  };

  // The next segment's frame time and step, from the key just left.
  void EnterSegment(Keys::const_iterator from, Keys::const_iterator to);
  // The frame a key asks for, as the animation shows it.
  int ShownFrame(int64_t frame) const;
  // Moves the animation `count` steps of the current segment.
  void TakeSteps(int64_t count);
  bool IsFirstKey() const { return mCurrent == mKeys.begin(); }
  bool IsLastKey() const { return std::next(mCurrent) == mKeys.end(); }
  // The driven animation of a game object is whatever it draws now.
  void FollowGameObject();

  Keys mKeys;
  Keys::const_iterator mCurrent;
  int mMode = 0;
  // -1 until the first update after a start.
  float mAccumulator = -1.0f;
  bool mRestartRequested = false;
  float mFrameTime = 0.0f;
  int mDirection = 1;
  int mStep = 0;
  // Frame steps still to take before the current key is reached.
  int64_t mStepsLeft = 0;
  bool mPlaying = false;
  hgeAnimation* mAnimation = nullptr;
  // The object whose animation is driven, while the effector hangs below it.
  CGameObjectBase* mGameObject = nullptr;
};

// A new registered effector: running, but not playing until Play.
CFramesEffector* CreateFramesEffector();

}  // namespace Kestrum
