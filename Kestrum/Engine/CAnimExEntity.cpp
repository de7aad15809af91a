/*
 * Implements the script-facing animation entity on top of CAnimEntity. The animation is looked up
 * by resource name, or comes from a shared CAnimation that the entity keeps alive. Each operation
 * on the animation first checks for one and does nothing without it. Transform setters write the
 * base fields and then call the change hooks so the screen values are recomputed.
 */
#include "Kestrum/Engine/CAnimExEntity.h"

#include "Kestrum/Engine/CAnimation.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"
#include "hge/hgeAnimation.h"
#include "platform/GameLog.h"
#include "resources/ResourceScriptManager.h"

namespace Kestrum {

void CAnimExEntity::SetAnimRef(const std::string& name) {
  // Without an engine or a resource manager the lookup is skipped, and the entity ends up with no
  // animation.
  ResourceScriptManager* resources = GetEngine() ? GetEngine()->GetResourceManager() : nullptr;
  hgeAnimation* animation = resources ? resources->GetAnimation(name) : nullptr;
  if (!animation) GameLog::Instance().Warning("AnimEntity: no animation resource '" + name + "'; it draws nothing");
  CAnimEntity::SetAnimRef(animation);
}

void CAnimExEntity::ShareAnimation(std::shared_ptr<CAnimation> animation) {
  // The entity points at the new animation before the old shared one is released by the move
  // below, so it never holds a pointer that the release may have freed.
  CAnimEntity::SetAnimRef(animation.get());
  mSharedAnimation = std::move(animation);
}

void CAnimExEntity::SetHotSpot(float x, float y) {
  if (mAnimation) mAnimation->SetHotSpot(x, y);
}

void CAnimExEntity::SetPosXY(float x, float y) {
  // Writing the fields directly bypasses the base setter, which is why OnTransformChanged must
  // follow.
  mX = x;
  mY = y;
  OnTransformChanged();
}

void CAnimExEntity::SetScaleXY(float sx, float sy) {
  mScaleX = sx;
  OnScaleChanged();
  mScaleY = sy;
  OnScaleChanged();
}

void CAnimExEntity::SetPosZ(float z) { SetZ(z); }

void CAnimExEntity::Play() {
  if (mAnimation) mAnimation->Play();
}

void CAnimExEntity::SetFrame(int frame) {
  if (mAnimation) mAnimation->SetFrame(frame);
}

void CAnimExEntity::SetFlip(bool flipX, bool flipY, bool flipHotSpot) {
  if (mAnimation) mAnimation->SetFlip(flipX, flipY, flipHotSpot);
}

void CAnimExEntity::SetBlendMode(int blend) {
  if (mAnimation) mAnimation->SetBlendMode(blend);
}

void CAnimExEntity::SetColor(const std::string& color) {
  // With no animation the colour is not even parsed, so mBaseColor keeps its earlier value.
  if (!mAnimation) return;
  mBaseColor = ParseColorString(color);
  mAnimation->SetColor(mBaseColor);
}

void CAnimExEntity::SetMode(int mode) {
  if (mAnimation) mAnimation->SetMode(mode);
}

CAnimExEntity* CreateAnimationEntity() {
  auto* entity = new CAnimExEntity();
  // When no engine or manager exists the entity is returned unregistered.
  if (EntityManager* manager = entity->GetEngine() ? entity->GetEngine()->GetEntityManager() : nullptr)
    manager->RegisterEntity(entity);
  return entity;
}

}  // namespace Kestrum
