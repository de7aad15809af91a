#include "Kestrum/Engine/Composition/CCompositionSequence.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include <luabind/object.hpp>

#include "Kestrum/Core/KeptScriptValue.h"
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/Effectors/CAnimationEffectorEx.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"
#include "hge/RenderContext.h"
#include "platform/GameLog.h"

namespace Kestrum {

namespace {

EntityManager* ManagerOf(const ZOLTFramework::CEntity& entity) {
  ZOLTFramework::CEngine* engine = entity.GetEngine();
  return engine ? engine->GetEntityManager() : nullptr;
}

}  // namespace

CCompositionSequence::CCompositionSequence() : CCompositionElement(nullptr) { mPaused = true; }

CCompositionSequence::~CCompositionSequence() {
  CCompositionSequence::LeaveLists();
  // The object's state may be gone already when the host closed first.
  if (mEndActionObject && !CScriptManager::HasInstance()) (void)mEndActionObject.release();
  mEndActionObject.reset();
  mEndAction.clear();
  mParentNames.clear();
}

// The elements end with the sequence that holds them, and so does what is
// attached to them; the scripts hear of it while the sequence is whole.
void CCompositionSequence::BeforeDelete() {
  const auto elements = mElements;
  for (const auto& element : elements) {
    if (!element->IsEnding()) element->Destroy();
  }
  CCompositionElement::BeforeDelete();
}

// An element something else keeps a while longer (a walk over the elements
// further down the stack) holds no pointer to the sequence.
void CCompositionSequence::LeaveLists() {
  std::vector<std::shared_ptr<CCompositionElement>> elements;
  elements.swap(mElements);
  for (const auto& element : elements) element->mHolder = nullptr;
  elements.clear();
  CCompositionElement::LeaveLists();
}

CCompositionSequence* CreateCompositionSequence() { return new CCompositionSequence(); }

void CCompositionSequence::OnAttached() {
  if (mRegistered) return;
  EntityManager* manager = ManagerOf(*this);
  // A sequence inside another sequence is that sequence's alone: attached
  // to an entity, it is neither registered nor drawn by the manager.
  if (!weak_from_this().expired()) {
    if (manager) manager->RemoveFromRenderList(this);
    return;
  }
  mRegistered = true;
  if (manager) manager->RegisterEntity(this);
}

int CCompositionSequence::NestingHeight() const {
  int height = 0;
  for (const auto& held : mElements) {
    if (const auto* nested = dynamic_cast<const CCompositionSequence*>(held.get())) {
      height = std::max(height, nested->NestingHeight() + 1);
    }
  }
  return height;
}

void CCompositionSequence::AddElement(CCompositionElement* element) {
  if (!element) {
    GameLog::Instance().Warning("CCompositionSequence::AddElement: no element given.");
    return;
  }
  if (element->IsEnding() || IsEnding()) {
    GameLog::Instance().Warning("CCompositionSequence::AddElement: the element '" + element->GetName() +
                                "' cannot go into '" + GetName() + "': " + (IsEnding() ? "that sequence" : "it") +
                                " is going.");
    return;
  }
  // The sequences the element would be nested in: this one and its holders.
  int depth = 0;
  for (const CCompositionElement* up = this; up; up = up->mHolder, ++depth) {
    if (up == element) {
      GameLog::Instance().Warning("CCompositionSequence::AddElement: the sequence '" + GetName() +
                                  "' cannot hold itself or a sequence that holds it.");
      return;
    }
  }
  if (element->mHolder) {
    GameLog::Instance().Warning("CCompositionSequence::AddElement: the element '" + element->GetName() +
                                "' is held by a sequence already.");
    return;
  }
  const auto* nested = dynamic_cast<const CCompositionSequence*>(element);
  if (nested && depth + nested->NestingHeight() > kMaxDepth) {
    GameLog::Instance().Warning("CCompositionSequence::AddElement: the sequence '" + element->GetName() +
                                "' cannot go into '" + GetName() + "': sequences would nest more than " +
                                std::to_string(kMaxDepth) + " deep.");
    return;
  }
  std::shared_ptr<CCompositionElement> shared = element->weak_from_this().lock();
  if (!shared) shared.reset(element, ZOLTFramework::EntityDeleter());
  element->mHolder = this;
  // Only the sequence updates, draws and deletes its elements: one the
  // manager has taken in leaves it, whether it is still waiting to join or
  // has joined, and so does one it would draw.
  if (EntityManager* manager = ManagerOf(*element)) manager->Forget(element);
  mElements.push_back(std::move(shared));
}

void CCompositionSequence::RemoveElement(CCompositionElement* element) {
  // Moved out first: the element may be deleted, and its destructor must not
  // find itself in the vector.
  std::vector<std::shared_ptr<CCompositionElement>> removed;
  auto kept = std::stable_partition(mElements.begin(), mElements.end(),
                                    [element](const auto& held) { return held.get() != element; });
  std::move(kept, mElements.end(), std::back_inserter(removed));
  mElements.erase(kept, mElements.end());
  if (!removed.empty() && element->mHolder == this) element->mHolder = nullptr;
}

CCompositionElement* CCompositionSequence::GetElementByName(const std::string& name) const {
  for (const auto& element : mElements) {
    if (element->GetName() == name) return element.get();
  }
  return nullptr;
}

void CCompositionSequence::RegisterParentInfo(const std::string& childName, const std::string& parentName) {
  if (childName.empty() || parentName.empty() || childName == parentName) return;
  mParentNames[childName] = parentName;
}

void CCompositionSequence::ResolveParents() {
  if (mParentNames.empty()) return;
  // As GetElementByName: of elements sharing a name, the first one held.
  std::unordered_map<std::string_view, CCompositionElement*> byName;
  byName.reserve(mElements.size());
  for (const auto& element : mElements) byName.emplace(element->GetName(), element.get());
  const auto find = [&byName](const std::string& name) {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
  };
  for (const auto& [childName, parentName] : mParentNames) {
    CCompositionElement* child = find(childName);
    CCompositionElement* parent = find(parentName);
    if (child && parent) child->SetParentElement(parent);
  }
  mParentNames.clear();
}

void CCompositionSequence::SetDuration(float seconds) {
  mDuration = seconds;
  mHasDuration = true;
}

void CCompositionSequence::SetSpeed(float factor) {
  if (factor == mSpeed) return;
  mSpeed = factor;
  mSpeedSet = true;
}

void CCompositionSequence::SetEndAction(const std::string& name) { mEndAction = name; }

void CCompositionSequence::SetEndAction(const std::string& method, const luabind::object& object) {
  mEndAction = method;
  mEndActionObject = std::make_unique<luabind::object>(KeepScriptValue(object));
}

void CCompositionSequence::StretchEffectorTimes() {
  if (!mHasDuration) return;
  for (const auto& element : mElements) {
    CAnimationEffectorEx* effector = element->GetEffector();
    if (effector->GetAnimationTime() < mDuration) effector->SetAnimationTime(mDuration);
  }
}

void CCompositionSequence::Play() {
  ResolveParents();
  StretchEffectorTimes();
  Rewind(false);
  Go();
}

void CCompositionSequence::PlayWithDelay(float delay) {
  mDelayLeft = delay;
  mDelayActive = true;
  Play();
}

void CCompositionSequence::PlayFrom(float from, float to) {
  mCurrentTime = from;
  mStopAt = to;
  if (mOwnPaused) Resume();
  SetCurrentTime(from);
  Go();
}

void CCompositionSequence::Resume() {
  if (mOwnPaused) {
    mOwnPaused = false;
    return;
  }
  Play();
}

void CCompositionSequence::Rewind(bool toEnd) {
  CCompositionElement::Rewind(toEnd);
  const auto elements = mElements;
  for (const auto& element : elements) element->Rewind(toEnd);
  mCurrentTime = toEnd ? mDuration : 0.0f;
}

// A time past the end runs the end action from the update below, and the
// scripts it runs (those of nested sequences too) may delete this sequence
// or its elements: what is ending is left alone.
void CCompositionSequence::SetCurrentTime(float t) {
  GetEffector()->SetCurrentTime(t);
  Update(0);
  if (IsEnding()) return;
  GetEffector()->Go();
  const auto elements = mElements;
  for (const auto& element : elements) {
    if (IsEnding()) return;
    if (!element->IsEnding()) element->SetCurrentTime(t);
  }
  mCurrentTime = t > mDuration ? mDuration : t;
}

void CCompositionSequence::SetTransformDirty(bool dirty) {
  CCompositionElement::SetTransformDirty(dirty);
  if (!dirty) return;
  for (const auto& element : mElements) element->SetTransformDirty(true);
}

void CCompositionSequence::SetVisible(bool visible) {
  if (GetParentElement()) {
    CCompositionElement::SetVisible(visible);
  } else {
    CEntity::SetVisible(visible);
  }
}

void CCompositionSequence::Update(float dt) {
  if (mDelayActive) {
    mDelayLeft -= dt;
    if (mDelayLeft > 0) return;
    mDelayActive = false;
  }
  if (mOwnPaused) return;
  CCompositionElement::Update(dt);
  if (mSpeedSet) dt *= mSpeed;
  if (!IsOwnVisible()) return;

  if (mHasDuration) {
    mCurrentTime += dt;
    if (mCurrentTime > mDuration) {
      if (mCyclic) {
        const auto elements = mElements;
        for (const auto& element : elements) {
          if (!element->IsEnding()) element->Rewind(false);
        }
        mCurrentTime = 0;
        Go();
        return;
      }
      if (mDestroysOnEnd) {
        Destroy();
      } else {
        Stop();
      }
      RunEndAction();
      return;
    }
    if (mStopAt != -1.0f && mCurrentTime >= mStopAt) {
      mStopAt = -1.0f;
      mOwnPaused = true;
    }
  }

  ResolveParents();
  // Scripts run from here (a nested sequence's end action) may add and
  // remove elements, or delete this sequence: the walk goes over the
  // elements as they were, and passes over what has ended. An element that
  // has ended for good (a nested sequence destroyed at its end) is not run
  // again.
  const auto elements = mElements;
  for (const auto& element : elements) {
    if (IsEnding()) return;
    if (!element->IsEnding() && element->IsAlive() && !element->CEntity::IsPaused()) element->Update(dt);
  }
}

void CCompositionSequence::RunEndAction() {
  if (mEndAction.empty() || LifeEnded()) return;
  // Copies: the script may set another end action while it runs.
  const std::string action = mEndAction;
  if (mEndActionObject) {
    const luabind::object object = *mEndActionObject;
    CScriptManager::Instance().CallMethod(object, action);
  } else {
    CScriptManager::Instance().CallFunction(action);
  }
}

void CCompositionSequence::Render() {
  ResolveParents();
  UpdateTransform();
  const CRenderContext* context = CRenderContext::Current();
  if (context && GetMatrixFrame() == context->GetFrameId()) {
    for (const auto& element : mElements) element->SetTransformDirty(true);
  }

  const float factor = GetOpacityFactor();
  if (factor < 0.01f) return;
  const float opacity = GetScrOpacity() * factor;
  if (mConsiderParentOpacity && opacity < 0.01f) return;

  const float visibleWidth = GetVisibleWidth(), visibleHeight = GetVisibleHeight();
  if (visibleWidth > 0 && visibleHeight > 0) {
    const float scaleX = GetScrScaleX(), scaleY = GetScrScaleY();
    SetClippingRect(GetScrX() - visibleWidth * scaleX, GetScrY() - visibleHeight * scaleY, 2 * visibleWidth * scaleX,
                    2 * visibleHeight * scaleY);
  }
  BeginClipping();
  for (const auto& element : mElements) {
    if (!element->IsOwnVisible()) continue;
    if (mConsiderParentOpacity) element->SetOpacityFactor(opacity);
    if (UsesBlendColor()) element->SetBlendColor(GetBlendColor());
    element->Render();
  }
  EndClipping();
}

}  // namespace Kestrum
