#include "ZOLTFramework/CEntity.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "ZOLTFramework/CEffector.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/ClampNumber.h"
#include "ZOLTFramework/EntityManager.h"
#include "platform/GameLog.h"

namespace ZOLTFramework {

namespace {
using ChildWalk = WalkableList<CEntity>::Walk;
}  // namespace

CEntity::CEntity() : mEngine(CEngine::GetInstance()) {
  const EntityManager* manager = GetManager();
  if (manager && manager->IsTearingDown()) throw GameEndingError();
}

CEntity::~CEntity() {
  // Deleted the one way, the entity has left every list already; deleted
  // any other way (only a test does), it leaves them here. The manager
  // clears these flags at its teardown, so a set flag means a live manager.
  if (IsListed()) {
    if (EntityManager* manager = GetManager()) manager->Forget(this);
  }
  CEntity::LeaveLists();
}

void CEntity::DeleteEntity(CEntity* entity) {
  if (!entity || entity->mEnding) return;
  entity->mEnding = true;
  if (entity->IsListed()) {
    if (EntityManager* manager = entity->GetManager()) manager->TakeOutEnding(entity);
  }
  entity->FinishDeleting();
}

void CEntity::FinishDeleting() {
  BeforeDelete();
  EndLife();
  // Whatever the engine still holds of it is no longer alive, visible or
  // active, whoever deleted it.
  mDestroyed = true;
  // The callbacks may have shown the entity again or registered it: it
  // leaves whatever it is in.
  EntityManager* manager = GetManager();
  if (IsListed() && manager) manager->Forget(this);
  LeaveLists();
  if (manager) {
    manager->FreeAtSafePoint(this);
  } else {
    delete this;
  }
}

void CEntity::LeaveLists() {
  Detach();
  mChildren.ForEach([](CEntity* child) { child->mParent = nullptr; });
  mChildren.LeaveAll();
}

void CEntity::Update(float) {}
void CEntity::Render() {}
bool CEntity::IsAlive() const { return !mDestroyed; }

void CEntity::Hide() {
  mHidden = true;
  UpdateRenderMembership();
}

void CEntity::Show() {
  mHidden = false;
  UpdateRenderMembership();
}

void CEntity::Stop() { mPaused = true; }
void CEntity::Go() { mPaused = false; }
void CEntity::GainFocus() {}
void CEntity::LostFocus() {}
void CEntity::OnRegistered() {}
void CEntity::OnAttached() {}

// Children are walked by index: a notification may run code that changes
// the children list.
void CEntity::OnTransformChanged() {
  ChildWalk walk{mChildren};
  while (CEntity* child = walk.Next()) child->OnTransformChanged();
}

void CEntity::OnScaleChanged() {
  ChildWalk walk{mChildren};
  while (CEntity* child = walk.Next()) child->OnScaleChanged();
}

void CEntity::OnChildDestroyed(CEntity* child) {
  if (CEntity* up = ChainParent()) up->OnChildDestroyed(child);
}

float CEntity::GetScale() const { return std::max(mScaleX, mScaleY); }

void CEntity::SetX(float x) {
  mX = x;
  OnTransformChanged();
}

void CEntity::SetY(float y) {
  mY = y;
  OnTransformChanged();
}

void CEntity::SetXY(float x, float y) {
  mX = x;
  mY = y;
  OnTransformChanged();
}

void CEntity::SetScrXY(float x, float y) {
  if (!mParent) {
    mX = x;
    mY = y;
  } else {
    const ScreenFrame up = mParent->ScreenTransform();
    const float c = std::cos(up.angle), s = std::sin(up.angle);
    const float dx = x - up.x, dy = y - up.y;
    mX = (c * dx + s * dy) / up.scaleX;
    mY = (c * dy - s * dx) / up.scaleY;
  }
  OnTransformChanged();
}

void CEntity::SetScrX(float x) { SetScrXY(x, GetScrY()); }
void CEntity::SetScrY(float y) { SetScrXY(GetScrX(), y); }

void CEntity::SetZ(float z) {
  mZ = z;
  MarkRenderOrderDirty();
}

void CEntity::SetScrZ(float z) {
  mZ = mParent ? z - mParent->GetScrZ() : z;
  MarkRenderOrderDirty();
  OnTransformChanged();
}

void CEntity::SetLayer(float layer) {
  mLayer = layer;
  MarkRenderOrderDirty();
}

void CEntity::SetScrAngle(float angle) { mAngle = mParent ? angle - mParent->GetScrAngle() : angle; }

void CEntity::SetScale(float scale) {
  mScaleX = mScaleY = scale;
  OnScaleChanged();
}

void CEntity::SetScaleX(float scale) {
  mScaleX = scale;
  OnScaleChanged();
}

void CEntity::SetScaleY(float scale) {
  mScaleY = scale;
  OnScaleChanged();
}

void CEntity::SetScrScaleX(float scale) {
  mScaleX = mParent ? scale / mParent->GetScrScaleX() : scale;
  OnScaleChanged();
}

void CEntity::SetScrScaleY(float scale) {
  mScaleY = mParent ? scale / mParent->GetScrScaleY() : scale;
  OnScaleChanged();
}

void CEntity::SetScrScale(float scale) {
  mScaleX = mParent ? scale / mParent->GetScrScaleX() : scale;
  mScaleY = mParent ? scale / mParent->GetScrScaleY() : scale;
  OnScaleChanged();
}

void CEntity::SetOpacity(float opacity) { mOpacity = ClampNumber(opacity, 0.0f, 1.0f); }

// The result may exceed 1 under a translucent parent; it is kept so.
void CEntity::SetScrOpacity(float opacity) {
  const float clamped = ClampNumber(opacity, 0.0f, 1.0f);
  // Under a parent faded out completely any value shows the same: the value
  // is kept rather than divided by zero.
  const float parent = mParent ? mParent->GetScrOpacity() : 1.0f;
  mOpacity = parent > 0.0f ? clamped / parent : clamped;
}

void CEntity::SetVisible(bool visible) {
  mVisible = visible;
  UpdateRenderMembership();
}

// One step a level: the parent's angle and scales come with its position,
// not from walks of their own, which made a deep chain cost its depth squared.
CEntity::ScreenFrame CEntity::ScreenTransform() const {
  if (!mParent) return {mX, mY, mAngle, mScaleX, mScaleY};
  const ScreenFrame up = mParent->ScreenTransform();
  const float c = std::cos(up.angle), s = std::sin(up.angle);
  return {up.x + mX * up.scaleX * c - mY * up.scaleY * s, up.y + mX * up.scaleX * s + mY * up.scaleY * c,
          up.angle + mAngle, up.scaleX * mScaleX, up.scaleY * mScaleY};
}

float CEntity::GetScrX() const { return ScreenTransform().x; }
float CEntity::GetScrY() const { return ScreenTransform().y; }

// Likewise one step a level, the parent's scales coming with its place.
CEntity::UnrotatedFrame CEntity::UnrotatedTransform() const {
  if (!mParent) return {mX, mY, mScaleX, mScaleY};
  const UnrotatedFrame up = mParent->UnrotatedTransform();
  return {up.x + mX * up.scaleX, up.y + mY * up.scaleY, up.scaleX * mScaleX, up.scaleY * mScaleY};
}

float CEntity::GetScrXUnrotated() const { return UnrotatedTransform().x; }
float CEntity::GetScrYUnrotated() const { return UnrotatedTransform().y; }

float CEntity::GetScrZ() const { return mParent ? mParent->GetScrZ() + mZ : mZ; }
float CEntity::GetScrAngle() const { return mParent ? mParent->GetScrAngle() + mAngle : mAngle; }
float CEntity::GetScrOpacity() const { return mParent ? mParent->GetScrOpacity() * mOpacity : mOpacity; }
float CEntity::GetScrScaleX() const { return mParent ? mParent->GetScrScaleX() * mScaleX : mScaleX; }
float CEntity::GetScrScaleY() const { return mParent ? mParent->GetScrScaleY() * mScaleY : mScaleY; }
float CEntity::GetScrScale() const { return std::max(GetScrScaleX(), GetScrScaleY()); }

float CEntity::GetLayer() const { return (mLayer == 0.0f && mParent) ? mParent->GetLayer() : mLayer; }

bool CEntity::IsHidden() const { return mHidden || (mParent && mParent->IsHidden()); }
bool CEntity::IsPaused() const { return mPaused || (mParent && mParent->IsPaused()); }
bool CEntity::IsVisible() const { return mVisible && !mDestroyed && !IsHidden(); }
bool CEntity::IsActive() const { return mActive && !mDestroyed && !IsPaused(); }

// Built once from the names up the chain: a copy per level would make a deep
// chain of long names cost its depth squared.
std::string CEntity::GetFullName() const {
  std::vector<const std::string*> names;
  std::size_t length = 0;
  for (const CEntity* entity = this; entity; entity = entity->mParent) {
    names.push_back(&entity->mName);
    length += entity->mName.size() + 1;
  }
  std::string fullName;
  fullName.reserve(length);
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (name != names.rbegin()) fullName += '.';
    fullName += **name;
  }
  return fullName;
}

bool CEntity::HasFullName(std::string_view fullName) const {
  const CEntity* entity = this;
  for (; entity->mParent; entity = entity->mParent) {
    const std::string& name = entity->mName;
    if (fullName.size() <= name.size()) return false;
    const std::size_t dot = fullName.size() - name.size() - 1;
    if (fullName[dot] != '.' || fullName.substr(dot + 1) != name) return false;
    fullName = fullName.substr(0, dot);
  }
  return fullName == entity->mName;
}

bool CEntity::AttachTo(CEntity* parent) {
  if (!parent) return false;
  if (mEnding || parent->mEnding) {
    GameLog::Instance().Warning("AttachTo: the entity '" + GetFullName() + "' is not attached to '" +
                                parent->GetFullName() + "': " + (mEnding ? "it" : "that one") + " is going.");
    return false;
  }
  for (const CEntity* up = parent; up; up = up->mParent) {
    if (up == this) {
      GameLog::Instance().Warning("AttachTo: the entity '" + GetFullName() + "' cannot be attached to '" +
                                  parent->GetFullName() + "', which is itself or one of its descendants.");
      return false;
    }
  }
  if (TooDeepUnder(*parent)) {
    GameLog::Instance().Warning("AttachTo: the entity '" + GetName() + "' cannot be attached to '" +
                                parent->GetName() + "': the tree would be more than " + std::to_string(kMaxDepth) +
                                " levels deep.");
    return false;
  }
  if (ChainsThroughParent() && !MayChainUnder(*parent, "AttachTo")) return false;
  Detach();
  mParent = parent;
  parent->mChildren.Join(this, mPlaceInParent);
  UpdateRenderMembership();
  OnAttached();
  return true;
}

bool CEntity::AdoptNewChild(CEntity* child) {
  if (child->AttachTo(this)) return true;
  DeleteEntity(child);
  return false;
}

void CEntity::AttachToFromScript(CEntity* parent) {
  if (parent && TooDeepUnder(*parent)) {
    throw std::length_error("AttachTo: the entity '" + GetName() + "' cannot be attached to '" + parent->GetName() +
                            "': the tree would be more than " + std::to_string(kMaxDepth) + " levels deep");
  }
  if (parent && ChainsThroughParent() && ChainUnder(*parent) == ChainLink::TooLong) {
    throw std::length_error("AttachTo: the entity '" + GetName() + "' cannot be attached to '" + parent->GetName() +
                            "': parents and parent elements would chain more than " + std::to_string(kMaxDepth) +
                            " deep");
  }
  AttachTo(parent);
}

bool CEntity::TooDeepUnder(const CEntity& parent) const {
  int depth = 1;
  for (const CEntity* up = &parent; up->mParent; up = up->mParent) ++depth;
  return depth > kMaxDepth || Height() > kMaxDepth - depth;
}

int CEntity::Height() const {
  if (mChildren.Empty()) return 0;
  int height = 0;
  std::vector<std::pair<const CEntity*, int>> pending{{this, 0}};
  while (!pending.empty()) {
    const auto [entity, level] = pending.back();
    pending.pop_back();
    height = std::max(height, level);
    entity->mChildren.ForEach([&, level = level](const CEntity* child) { pending.emplace_back(child, level + 1); });
  }
  return height;
}

void CEntity::CollectChainChildren(std::vector<const CEntity*>& out) const {
  mChildren.ForEach([&out](const CEntity* child) {
    if (child->ChainsThroughParent()) out.push_back(child);
  });
}

int CEntity::ChainHeight() const {
  int height = 0;
  std::vector<std::pair<const CEntity*, int>> pending{{this, 0}};
  std::vector<const CEntity*> below;
  while (!pending.empty()) {
    const auto [entity, level] = pending.back();
    pending.pop_back();
    height = std::max(height, level);
    below.clear();
    entity->CollectChainChildren(below);
    for (const CEntity* child : below) pending.emplace_back(child, level + 1);
  }
  return height;
}

// The chain mixes two relations (an element's parent element, everyone
// else's parent), each of which checks its own links; only the whole chain
// shows a loop through both, or a length that neither shows alone.
CEntity::ChainLink CEntity::ChainUnder(const CEntity& parent) const {
  int depth = 1;
  for (const CEntity* up = &parent; up; up = up->ChainParent(), ++depth) {
    if (up == this) return ChainLink::Loops;
    if (depth > kMaxDepth) return ChainLink::TooLong;
  }
  return ChainHeight() > kMaxDepth - (depth - 1) ? ChainLink::TooLong : ChainLink::Fine;
}

bool CEntity::MayChainUnder(const CEntity& parent, const char* operation) const {
  switch (ChainUnder(parent)) {
    case ChainLink::Fine:
      return true;
    case ChainLink::Loops:
      GameLog::Instance().Warning(std::string(operation) + ": the entity '" + GetName() + "' cannot go below '" +
                                  parent.GetName() + "', which is below it through parents and parent elements.");
      return false;
    case ChainLink::TooLong:
      break;
  }
  GameLog::Instance().Warning(std::string(operation) + ": the entity '" + GetName() + "' cannot go below '" +
                              parent.GetName() + "': parents and parent elements would chain more than " +
                              std::to_string(kMaxDepth) + " deep.");
  return false;
}

void CEntity::Detach() {
  if (!mParent) return;
  mParent->mChildren.Leave(mPlaceInParent);
  mParent = nullptr;
}

// The notifications run scripts, which may delete this entity or its
// children, or attach new ones: an entity that is ending has let its
// children go already, and those attached meanwhile are left alone.
void CEntity::Destroy() {
  mDestroyed = true;
  if (mParent) mParent->OnChildDestroyed(this);
  ChildWalk walk{mChildren};
  while (CEntity* child = walk.Next()) {
    if (mEnding) return;
    child->Destroy();
  }
}

void CEntity::DestroyChildren() {
  const std::vector<CEntity*> children = mChildren.Members();
  for (auto it = children.rbegin(); it != children.rend() && !mEnding; ++it) {
    CEntity* child = *it;
    if (child->mParent != this) continue;
    child->mDestroyed = true;
    OnChildDestroyed(child);
    ChildWalk walk{child->mChildren};
    while (CEntity* grandchild = walk.Next()) {
      if (child->mEnding) break;
      grandchild->Destroy();
    }
    if (child->mParent == this) child->Detach();
  }
}

void CEntity::DestroyEffectors() {
  const std::vector<CEntity*> children = mChildren.Members();
  for (CEntity* child : children) {
    if (mEnding) return;
    if (child->mParent != this || dynamic_cast<CEffector*>(child) == nullptr) continue;
    child->Destroy();
    if (child->mParent == this) child->Detach();
  }
}

void CEntity::UpdateRenderMembership() { UpdateRenderMembershipBelow(mParent && mParent->IsHidden()); }

// Whether an ancestor hides the entity comes down with the walk: asked up the
// chain afresh for each entity, it made a deep chain cost its depth squared,
// and a deep chain joining the manager at once its depth cubed.
void CEntity::UpdateRenderMembershipBelow(bool hiddenAbove) {
  const bool hidden = hiddenAbove || mHidden;
  if (EntityManager* manager = GetManager()) {
    const bool belongs = mVisible && !mDestroyed && !hidden;
    if (belongs && !IsInRenderList()) {
      manager->AddToRenderList(this);
    } else if (!belongs && IsInRenderList()) {
      manager->RemoveFromRenderList(this);
    }
  }
  ChildWalk walk{mChildren};
  while (CEntity* child = walk.Next()) child->UpdateRenderMembershipBelow(hidden);
}

EntityManager* CEntity::GetManager() const { return mEngine ? mEngine->GetEntityManager() : nullptr; }

void CEntity::MarkRenderOrderDirty() const {
  if (EntityManager* manager = GetManager()) manager->MarkRenderOrderDirty();
}

}  // namespace ZOLTFramework
