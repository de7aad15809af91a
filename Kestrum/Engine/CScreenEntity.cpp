#include "Kestrum/Engine/CScreenEntity.h"

#include "Kestrum/Audio/CSoundEntity.h"
#include "Kestrum/Video/CMovieEntity.h"

namespace Kestrum {

namespace {

// The children a screen pauses with itself: movies and sounds.
bool FollowsScreenPause(ZOLTFramework::CEntity* child) {
  return dynamic_cast<ZOLTFramework::CMovieEntity*>(child) != nullptr ||
         dynamic_cast<Kestrum::CSoundEntity*>(child) != nullptr;
}

}  // namespace

CScreenEntity::CScreenEntity(const std::string& name) { SetName(name); }

void CScreenEntity::Update(float dt) {
  // The fade starts from the accumulated opacity and is written into the
  // own one; for a screen without parent the two are the same.
  float base = GetParent() ? GetParent()->GetScrOpacity() * GetOpacity() : GetOpacity();
  if (mFadingIn) {
    base += mFadeSpeed * dt;
    SetOpacity(base);
    if (base >= 1.0f) mFadingIn = false;
  }
  if (mFadingOut) {
    base -= mFadeSpeed * dt;
    SetOpacity(base);
    if (base <= 0.0f) {
      mFadingOut = false;
      mHidden = true;
      UpdateRenderMembership();
      if (mDestroyRequested) {
        Destroy();
      } else {
        mPaused = true;
      }
    }
  }
}

void CScreenEntity::Stop() {
  mPaused = true;
  // A copy: a child's Stop may change the list.
  const std::vector<CEntity*> children = GetChildren();
  for (CEntity* child : children)
    if (FollowsScreenPause(child)) child->Stop();
}

void CScreenEntity::Go() {
  mPaused = false;
  const std::vector<CEntity*> children = GetChildren();
  for (CEntity* child : children)
    if (FollowsScreenPause(child)) child->Go();
}

void CScreenEntity::StopChildren() {
  const std::vector<CEntity*> children = GetChildren();
  for (CEntity* child : children) child->Stop();
}

void CScreenEntity::GoChildren() {
  const std::vector<CEntity*> children = GetChildren();
  for (CEntity* child : children) child->Go();
}

void CScreenEntity::ScreenShow() {
  mFadingIn = true;
  mFadingOut = false;
  mHidden = false;
  UpdateRenderMembership();
  mPaused = false;
  GoChildren();
}

void CScreenEntity::ScreenHide() {
  mFadingOut = true;
  mFadingIn = false;
  StopChildren();
}

void CScreenEntity::RequestDestroy() {
  mDestroyRequested = true;
  mFadingOut = true;
  mFadingIn = false;
}

void CScreenEntity::ScreenDestroy() {
  RequestDestroy();
  StopChildren();
}

}  // namespace Kestrum
