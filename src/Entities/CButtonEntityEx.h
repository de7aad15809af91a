#pragma once
#include <string>

#include "Kestrum/Engine/CAnimation.h"
#include "Kestrum/Engine/CButtonEntity.h"
#include "hge/WatchedPointer.h"

// The game's button whose up, over and down states show animations, so that
// scripts can give buttons animated or shared images. Everything but the
// drawing is the image button's.
//
// The animations belong to whoever made them: the button neither copies,
// advances nor deletes them, and takes one its owner deleted as none. The image button underneath keeps sprite copies
// of them as they were at construction, and hit-tests by those.
class CButtonEntityEx : public Kestrum::CButtonEntity {
 public:
  CButtonEntityEx(Kestrum::CAnimation* up, Kestrum::CAnimation* over, Kestrum::CAnimation* down,
                  const std::string& name, ZOLTFramework::CButtonListener* listener);
  ~CButtonEntityEx() override;

  // The animation of the state at its current frame, without the mouse-over
  // scale; nothing when that state has no animation.
  void Render() override;

  void SetAnimationUp(Kestrum::CAnimation* animation) { mUpAnimation = animation; }
  void SetAnimationOver(Kestrum::CAnimation* animation) { mOverAnimation = animation; }
  void SetAnimationDown(Kestrum::CAnimation* animation) { mDownAnimation = animation; }
  Kestrum::CAnimation* GetAnimationUp() const { return mUpAnimation.get(); }
  Kestrum::CAnimation* GetAnimationOver() const { return mOverAnimation.get(); }
  Kestrum::CAnimation* GetAnimationDown() const { return mDownAnimation.get(); }
  Kestrum::CAnimation* GetCurrentAnimation() const { return mCurrentAnimation.get(); }

 private:
  Kestrum::WatchedPointer<Kestrum::CAnimation> mUpAnimation;
  Kestrum::WatchedPointer<Kestrum::CAnimation> mOverAnimation;
  Kestrum::WatchedPointer<Kestrum::CAnimation> mDownAnimation;
  Kestrum::WatchedPointer<Kestrum::CAnimation> mCurrentAnimation;
};

// A new button, registered with the entity manager, which owns it.
CButtonEntityEx* CreateButtonEx(Kestrum::CAnimation* up, Kestrum::CAnimation* over, Kestrum::CAnimation* down,
                                const std::string& name, ZOLTFramework::CButtonListener* listener);
