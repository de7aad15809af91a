#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "Kestrum/Core/ScriptLimits.h"
#include "ZOLTFramework/EntityManager.h"
#include "ZOLTFramework/WalkableList.h"

namespace ZOLTFramework {

// Which member of a list of mouse controls has the mouse. A member under the
// mouse is beaten by a rival, another member under the mouse, visible and not
// paused, on a higher layer, or on the same layer with a higher screen Z.
//
// Every member decides this for itself in its update; testing every rival for
// every member would cost the square of their number each frame. So the two
// highest rivals are found once and kept until a frame (an update of the
// entity manager) begins, a script runs, a member joins or leaves, or the
// mouse moves. What the engine changes without a script between two
// decisions of a frame (an effector's move, a fade) counts from the next one.
// A frame that runs scripts between every two decisions finds the rivals
// again until it has tested kTestsPerFrame members, or four times the members
// if that is more; then it keeps those it found last.
template <class T>
class HoverRivals {
 public:
  static constexpr std::size_t kTestsPerFrame = std::size_t{1} << 16;

  explicit HoverRivals(WalkableList<T>& list) : mList(list) {}
  HoverRivals(const HoverRivals&) = delete;
  HoverRivals& operator=(const HoverRivals&) = delete;

  // Whether a rival beats `member`, which is under the mouse at (x, y).
  bool Beaten(T& member, float x, float y) {
    Refresh(x, y);
    const Found& rival = mBest.member == &member ? mSecond : mBest;
    if (!rival.member) return false;
    const float layer = member.GetLayer();
    return layer < rival.layer || (layer == rival.layer && member.GetScrZ() < rival.z);
  }

  // Whether `member`, under the mouse at (x, y), takes the mouse: no rival
  // beats it, and `tell(rival)` takes the mouse from the rivals. The first
  // member to take it in a frame tells every rival in the list's order, each
  // as the walk meets it (the calls may change anything: a rival that beats
  // it by then wins, and is told nothing). Later ones take it from the member
  // that took it last, the only rival that can have it since.
  template <class Tell>
  bool Takes(T& member, float x, float y, Tell tell) {
    if (Beaten(member, x, y)) return false;
    if (mToldIn != mFrame) {
      mToldIn = mFrame;
      if (!TellEveryRival(member, x, y, tell)) return false;
    } else if (mHolder && mHolder != &member && Competes(*mHolder, x, y)) {
      if (Beats(*mHolder, member)) return false;
      tell(*mHolder);
    }
    mHolder = &member;
    return true;
  }

  // A member that leaves the list is never met again.
  void Forget(const T& member) {
    if (mHolder == &member) mHolder = nullptr;
    if (mBest.member == &member) {
      mBest = mSecond;
      mSecond = Found();
    } else if (mSecond.member == &member) {
      mSecond = Found();
    }
  }

 private:
  // A rival under the mouse, with the layer and screen Z it was found with.
  struct Found {
    const T* member = nullptr;
    float layer = 0.0f;
    float z = 0.0f;
  };

  static bool Competes(T& member, float x, float y) {
    return member.TestPoint(x, y) && !member.IsPaused() && member.IsVisible();
  }
  static bool Beats(const T& rival, const T& member) {
    const float layer = member.GetLayer(), rivalLayer = rival.GetLayer();
    return layer < rivalLayer || (layer == rivalLayer && member.GetScrZ() < rival.GetScrZ());
  }

  void Refresh(float x, float y) {
    const std::uint64_t update = EntityManager::UpdatesBegun();
    if (update != mUpdate) {
      mUpdate = update;
      ++mFrame;
      mTests = 0;
    }
    const bool kept = mFoundIn == mFrame && mCallMark == Kestrum::ScriptLimits::CallMark() &&
                      mChangeMark == mList.ChangeMark() && mX == x && mY == y;
    if (!kept && mTests < std::max(kTestsPerFrame, 4 * mList.Size())) Find(x, y);
  }

  // Keeps the two highest rivals: by layer, then by screen Z. A layer that
  // is no number beats nothing, nor does a screen Z that is none.
  void Find(float x, float y) {
    mBest = mSecond = Found();
    typename WalkableList<T>::Walk walk{mList};
    while (T* member = walk.Next()) {
      ++mTests;
      if (!Competes(*member, x, y)) continue;
      const float layer = member->GetLayer(), z = member->GetScrZ();
      if (std::isnan(layer)) continue;
      const Found found{member, layer, std::isnan(z) ? -std::numeric_limits<float>::infinity() : z};
      if (Higher(found, mBest)) {
        mSecond = mBest;
        mBest = found;
      } else if (Higher(found, mSecond)) {
        mSecond = found;
      }
    }
    mFoundIn = mFrame;
    mCallMark = Kestrum::ScriptLimits::CallMark();
    mChangeMark = mList.ChangeMark();
    mX = x;
    mY = y;
  }
  static bool Higher(const Found& a, const Found& b) {
    return !b.member || a.layer > b.layer || (a.layer == b.layer && a.z > b.z);
  }

  // Members that join during the walk wait for the next one.
  template <class Tell>
  bool TellEveryRival(T& member, float x, float y, Tell& tell) {
    typename WalkableList<T>::Walk walk{mList};
    while (T* rival = walk.Next()) {
      ++mTests;
      if (rival == &member || !Competes(*rival, x, y)) continue;
      if (Beats(*rival, member)) return false;
      tell(*rival);
    }
    return true;
  }

  WalkableList<T>& mList;
  std::uint64_t mUpdate = 0;
  std::uint64_t mFrame = 1;
  std::size_t mTests = 0;
  // What the rivals were found under.
  std::uint64_t mFoundIn = 0;
  std::uint64_t mCallMark = 0;
  std::uint64_t mChangeMark = 0;
  float mX = 0.0f;
  float mY = 0.0f;
  Found mBest, mSecond;
  // The frame whose first member to take the mouse told every rival.
  std::uint64_t mToldIn = 0;
  // The member that took the mouse last.
  T* mHolder = nullptr;
};

}  // namespace ZOLTFramework
