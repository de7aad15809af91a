#pragma once
#include <cstddef>
#include <limits>
#include <vector>

#include "ZOLTFramework/CEffector.h"

namespace ZOLTFramework {

// A keyframed effector: seven tracks of (time, value) keys drive the
// position, angle, opacity and scales of the parent entity as the effector's
// own clock runs forwards or backwards. Keys are stepped or interpolated
// linearly; the run may loop, ping-pong, or stop (and destroy the effector)
// at its end. A new effector is paused until it is played.
//
// Tracks are numbered as the scripts number them, 1 to 7; any other number
// is refused with a Warning row.
class CAnimationEffector : public CEffector {
 public:
  enum ETrack {
    TRACK_X = 1,
    TRACK_Y,
    TRACK_ANGLE,
    TRACK_OPACITY,
    TRACK_SCALE,
    TRACK_SCALE_X,
    TRACK_SCALE_Y,
  };
  static constexpr int kTrackCount = 7;

  enum EMode {
    MODE_REVERSE = 1,
    MODE_LOOP = 4,
    MODE_PINGPONG = 8,
  };
  // Keys mode: the x and y tracks set screen coordinates.
  static constexpr int KEYS_SCREEN_COORDINATES = 1;

  struct SKey {
    float time;
    float value;
  };

  CAnimationEffector();
  ~CAnimationEffector() override;

  void Update(float dt) override;

  // Replaces the key of exactly that time, appends the key unsorted, and
  // lengthens the time line to reach it (it never shrinks).
  void SetKey(int track, float time, float value);
  // The same as SetKey for each key in turn, in one pass over the track;
  // keys without a time are told in one Warning row.
  void SetKeys(int track, const std::vector<SKey>& keys);
  void RemoveKeyAt(int track, float time);
  // Empties every track; the time line keeps its length.
  void EraseAllKeys();
  bool IsSmoothMode(int track) const;
  void SetSmoothMode(int track, bool smooth);
  // The keys of a track as they are now; empty for a wrong number.
  const std::vector<SKey>& GetKeys(int track) const;

  void SetMode(int bits) { mMode = bits; }
  int GetMode() const { return mMode; }
  void SetKeysMode(int bits) { mKeysMode = bits; }
  void SetDestroysOnEnd(bool destroys) { mDestroysOnEnd = destroys; }
  bool IsDestroysOnEnd() const { return mDestroysOnEnd; }
  // Stores the time only: no key index changes and nothing is applied.
  void SetCurrentTime(float time) { mCurrentTime = time; }
  float GetCurrentTime() const { return mCurrentTime; }
  float GetAnimationTime() const { return mAnimationTime; }
  void SetAnimationTime(float seconds) { mAnimationTime = seconds; }

  // Sorts every track by time and folds keys before time 0 into a key at 0
  // with the value they imply.
  void PrepareKeys();
  // Every track at its first (or last) key, the clock at 0 (or at the end),
  // paused.
  void SetToStart();
  void SetToFinish();
  // With a parent: prepares the keys, goes to the start (the end when
  // reversed) and runs.
  void Play();
  // With a parent: prepares the keys and runs on from the current time.
  void Resume();

 protected:
  bool IsReverse() const { return (mMode & MODE_REVERSE) != 0; }

 private:
  using Setter = void (CAnimationEffector::*)(float);
  struct STrack {
    Setter setter;
    std::vector<SKey> keys;
    // No key of the track is later than this: a key past it replaces none
    // and is appended at once, so keys set in time order cost the same each.
    float latestKeyTime = -std::numeric_limits<float>::infinity();
    // -1 before the first key, the key count after the last.
    int index = -1;
    bool smooth = true;
  };

  STrack* FindTrack(int track, const char* operation);
  void SetKeys(int track, const SKey* keys, std::size_t count);
  void Apply(STrack& track, float value);
  void UpdateForward(float dt);
  void UpdateBackward(float dt);

  void ApplyX(float value);
  void ApplyY(float value);
  void ApplyAngle(float value);
  void ApplyOpacity(float value);
  void ApplyScale(float value);
  void ApplyScaleX(float value);
  void ApplyScaleY(float value);

  std::vector<STrack> mTracks;
  float mAnimationTime = 0.0f;
  float mCurrentTime = 0.0f;
  int mMode = 2;
  int mKeysMode = 0;
  bool mDestroysOnEnd = false;
};

}  // namespace ZOLTFramework
