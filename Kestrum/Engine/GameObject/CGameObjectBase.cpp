/*
 * Implements the game object: it takes over an animation, plays it, and draws it at its screen
 * transform, faded by its own and its parent's opacity and clipped to a box around it. Particle
 * systems are child entities, registered with the entity manager and listed in mParticles. Each
 * one points back through SetOwner, so an entity removed elsewhere drops its own entry through
 * ForgetParticleSystem, while this object's removal paths clear that pointer before destroying.
 * The destructor and BeforeDelete both empty the list, and leaving lists also unregisters the
 * object from its screen's table.
 */
#include "Kestrum/Engine/GameObject/CGameObjectBase.h"

#include <cmath>

#include "Kestrum/Engine/CAnimation.h"
#include "Kestrum/Engine/GameObject/CGameObjectTable.h"
#include "Kestrum/Engine/GameObject/CParticleSystemEntity.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/ClampNumber.h"
#include "ZOLTFramework/EntityManager.h"
#include "ZOLTFramework/FadeColor.h"
#include "hge/hgeParticleSystem.h"
#include "platform/GameLog.h"
#include "resources/KernelRef.h"

namespace Kestrum {

namespace {

using ZOLTFramework::ClampToInteger;

// Builds a Warning row as path(line) signature: text, where callers pass __LINE__ and their full
// signature by hand.
void WarnAt(int line, const char* signature, const std::string& text) {
  GameLog::Instance().Warning(".\\Kestrum\\Engine\\GameObject\\GameObjectBase(" + std::to_string(line) + ") " +
                              signature + ": " + text);
}

// Clearing the owner first keeps the entity's LeaveLists from calling ForgetParticleSystem on a
// list the caller is editing or has already emptied; Stop(true) kills the live particles at once.
void KillAndDestroy(CParticleSystemEntity* entity) {
  entity->SetOwner(nullptr);
  if (hgeParticleSystem* system = entity->GetParticleSystem()) system->Stop(true);
  entity->Destroy();
}

}  // namespace

CGameObjectBase::CGameObjectBase(const std::string& name, CAnimation* animation, float x, float y, float z,
                                 float angle, float scaleX, float scaleY)
    : mAnimation(TakeOverAnimation(animation)) {
  SetName(name);
  // Opacity starts at 1 when the first vertex colour's alpha byte is non-zero, and at 0 when it is
  // zero: 0x80FFFFFF gives 1, 0x00FFFFFF gives 0. Without an animation the default colour has a
  // non-zero alpha, so opacity is 1.
  const uint32_t firstColor = mAnimation ? mAnimation->GetColor(0) : 0xFFFFFFFFu;
  mOpacity = (firstColor >> 24) != 0 ? 1.0f : 0.0f;
  // A zero or negative speed leaves the animation stopped.
  if (mAnimation && mAnimation->GetSpeed() > 0.0f) mAnimation->Play();
  // Position and scale are written straight to the fields, so the matching change hooks are called
  // by hand, once for each scale axis.
  mX = x;
  mY = y;
  OnTransformChanged();
  SetZ(z);
  mAngle = angle;
  mScaleX = scaleX;
  OnScaleChanged();
  mScaleY = scaleY;
  OnScaleChanged();
}

// Particles go first, so each entity is destroyed with its owner pointer cleared; the qualified
// call runs this class's LeaveLists.
CGameObjectBase::~CGameObjectBase() {
  ResetParticleSystem();
  CGameObjectBase::LeaveLists();
  delete mAnimation;
}

void CGameObjectBase::BeforeDelete() {
  // Particle entities end here as well as in the destructor; the later pass finds the list empty.
  ResetParticleSystem();
  CAutoRegisterEntity::BeforeDelete();
}

void CGameObjectBase::LeaveLists() {
  // Unregistering clears mOwningScreen, so the table no longer points at this object.
  if (mOwningScreen) mOwningScreen->UnregisterGameObject(this);
  CAutoRegisterEntity::LeaveLists();
}

void CGameObjectBase::SetAnimation(const CAnimation* animation) {
  // Passing the current animation back returns early instead of copying it. Otherwise the copy is
  // made before the old one is deleted.
  if (!animation || animation == mAnimation) return;
  CAnimation* copy = new CAnimation(*animation);
  copy->MarkOwned();
  delete mAnimation;
  mAnimation = copy;
}

CParticleSystemEntity* CGameObjectBase::AddParticleSystem(const std::string& fileName, const std::string& spriteName,
                                                          bool randomPlacement) {
  auto* entity = new CParticleSystemEntity();
  entity->Init(fileName, FindSpriteResource(spriteName));
  entity->GetParticleSystem()->Fire();
  entity->SetZ(0.001f);
  // Only an adopted child is registered, owned and listed. Registration goes through this object's
  // manager, so with no manager the entity stays unregistered.
  if (!AdoptNewChild(entity)) return nullptr;
  if (EntityManager* manager = GetManager()) manager->RegisterEntity(entity);
  // The back pointer lets the entity drop its entry when something else destroys it.
  entity->SetOwner(this);
  mParticles.push_back({entity, randomPlacement});
  return entity;
}

CParticleSystemEntity* CGameObjectBase::GetParticleSystem(int index) const {
  if (index < 0 || index >= static_cast<int>(mParticles.size())) {
    WarnAt(__LINE__, "CParticleSystemEntity *__thiscall Kestrum::CGameObjectBase::GetParticleSystem(int)",
           "Attempt to access non-existent ParticleSystem");
    return nullptr;
  }
  return mParticles[index].entity;
}

void CGameObjectBase::DeleteParticleSystem(int index) {
  if (index < 0 || index >= static_cast<int>(mParticles.size())) {
    WarnAt(__LINE__, "void __thiscall Kestrum::CGameObjectBase::DeleteParticleSystem(int)",
           "Attempt to delete non-existent ParticleSystem");
    return;
  }
  CParticleSystemEntity* entity = mParticles[index].entity;
  mParticles.erase(mParticles.begin() + index);
  KillAndDestroy(entity);
}

void CGameObjectBase::ResetParticleSystem() {
  // The list is swapped out first, so nothing KillAndDestroy triggers can change the vector being
  // walked, and mParticles is already empty during the loop.
  std::vector<ParticleEntry> entries;
  entries.swap(mParticles);
  for (const ParticleEntry& entry : entries) KillAndDestroy(entry.entity);
}

void CGameObjectBase::ForgetParticleSystem(CParticleSystemEntity* entity) {
  // This is a linear search that removes only the first match; an entity that is not listed
  // changes nothing.
  for (auto it = mParticles.begin(); it != mParticles.end(); ++it) {
    if (it->entity == entity) {
      mParticles.erase(it);
      return;
    }
  }
}

void CGameObjectBase::Update(float dt) {
  // Without an animation, neither the animation nor the particle placement is updated.
  if (!mAnimation) return;
  // A hidden object's animation does not advance, but random particle placement still runs.
  if (IsVisible()) mAnimation->Update(dt);
  if (mParticles.empty()) return;
  KernelRef hge;
  // Placement needs the kernel for random numbers; without it, the particles stay where they were.
  if (!hge) return;
  float hx = 0.0f, hy = 0.0f;
  mAnimation->GetHotSpot(&hx, &hy);
  const float w = mAnimation->GetWidth();
  const float h = mAnimation->GetHeight();
  for (const ParticleEntry& entry : mParticles) {
    if (!entry.randomPlacement) continue;
    // Offsets are relative to the hot spot: hot spot (10, 5) on a 40x20 frame picks x from -10 to
    // 30 and y from -5 to 15.
    const int x = hge->RandomInt(ClampToInteger<int>(-hx), ClampToInteger<int>(w - hx));
    const int y = hge->RandomInt(ClampToInteger<int>(-hy), ClampToInteger<int>(h - hy));
    entry.entity->SetXY(static_cast<float>(x), static_cast<float>(y));
    entry.entity->OnTransformChanged();
  }
}

void CGameObjectBase::Render() {
  if (!mAnimation) return;
  const ZOLTFramework::CEntity* parent = GetParent();
  // Effective opacity is the parent's screen opacity times the object's own: 0.5 under a parent at
  // 0.5 gives 0.25. The negated test also skips NaN.
  const float opacity = (parent ? parent->GetScrOpacity() : 1.0f) * mOpacity;
  if (!(opacity > 0.0f)) return;
  const float sx = GetScrX();
  const float sy = GetScrY();
  const float kx = GetScrScaleX();
  const float ky = GetScrScaleY();
  const float vw = GetVisibleWidth();
  const float vh = GetVisibleHeight();
  // The clip box is centred on the screen position and reaches the visible size times scale each
  // way: visible 50x30 at scale 2 gives a 200x120 box. Non-positive sizes keep the rectangle set
  // before.
  if (vw > 0.0f && vh > 0.0f) SetClippingRect(sx - vw * kx, sy - vh * ky, 2.0f * vw * kx, 2.0f * vh * ky);
  BeginClipping();
  const uint32_t color = mAnimation->GetColor(0);
  // The faded colour is applied only for this draw, and the original is restored afterwards, so
  // the fade never builds up over frames.
  mAnimation->SetColor(ZOLTFramework::FadeColor(color, opacity));
  mAnimation->RenderTransformed(sx, sy, GetScrAngle(), kx, ky);
  mAnimation->SetColor(color);
  if (IsClipping()) ResetClipRect();
}

}  // namespace Kestrum
