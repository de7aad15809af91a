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

// The children's Stop and Go run scripts (a screen's enter and leave
// handlers), which may delete this screen or its children: the walks go over
// the children as they were and pass over what has ended.
template <class Act>
void CScreenEntity::ForEachChild(Act act) {
  const std::vector<CEntity*> children = GetChildren();
  for (CEntity* child : children) {
    if (IsEnding()) return;
    if (!child->IsEnding()) act(child);
  }
}

void CScreenEntity::Stop() {
  mPaused = true;
  ForEachChild([](CEntity* child) {
    if (FollowsScreenPause(child)) child->Stop();
  });
}

void CScreenEntity::Go() {
  mPaused = false;
  ForEachChild([](CEntity* child) {
    if (FollowsScreenPause(child)) child->Go();
  });
}

void CScreenEntity::StopChildren() {
  ForEachChild([](CEntity* child) { child->Stop(); });
}

void CScreenEntity::GoChildren() {
  ForEachChild([](CEntity* child) { child->Go(); });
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
