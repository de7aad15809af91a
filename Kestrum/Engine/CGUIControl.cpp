#include "Kestrum/Engine/CGUIControl.h"

#include "Kestrum/Audio/AudioManager.h"
#include "Kestrum/Core/KeptScriptValue.h"
#include "Kestrum/Core/ScriptManager.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"
#include "platform/GameLog.h"
#include "hge/HGE.h"

namespace Kestrum {

namespace {
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
}  // namespace

ControlList& GUIControlList() {
  static auto* list = new ControlList();
  return *list;
}

ZOLTFramework::CEntity* RegisterWithManager(ZOLTFramework::CEntity* entity) {
  EntityManager* manager = entity->GetEngine() ? entity->GetEngine()->GetEntityManager() : nullptr;
  if (manager) {
    manager->RegisterEntity(entity);
  } else {
    GameLog::Instance().Warning("An entity was made without an entity manager; nothing will update or delete it");
  }
  return entity;
}

CGUIControl::CGUIControl() { GUIControlList().Join(this, mControlListPlace); }

CGUIControl::~CGUIControl() { LeaveControlList(); }

void CGUIControl::LeaveControlList() { GUIControlList().Leave(mControlListPlace); }

HGE* CGUIControl::Kernel() const { return GetEngine() ? GetEngine()->GetHGE() : nullptr; }

float CGUIControl::DrawingOpacity() const {
  return GetOpacity() * (GetParent() ? GetParent()->GetScrOpacity() : 1.0f);
}

void CGUIControl::SetAction(const std::string& action, const luabind::object& target) {
  mAction = action;
  mTarget = KeepScriptValue(target);
}

const std::string* CGUIControl::GetTextAttribute(const std::string& name) const {
  auto it = mAttributes.find(name);
  return it == mAttributes.end() ? nullptr : std::get_if<std::string>(&it->second);
}

void CGUIControl::Update(float dt) {
  CheckKeyEquivalent();
  UpdateHoverAndButtons();
}

void CGUIControl::CheckKeyEquivalent() {
  HGE* hge = Kernel();
  if (mKeyEquivalent > 0 && hge && hge->WasKeyPressed(mKeyEquivalent)) DoAction();
}

void CGUIControl::OnTransformChanged() {
  CEntity::OnTransformChanged();
  mRect.x = GetScrX() - mRect.w / 2.0f;
  mRect.y = GetScrY() - mRect.h / 2.0f;
}

void CGUIControl::OnLeftButton(bool down) {
  if (!down && mLeftPressed && mHovered) DoAction();
}

bool CGUIControl::TestPoint(float x, float y) {
  if (!(mRect.w > 0.0f && mRect.h > 0.0f)) return false;
  return mRect.TestPoint(x, y);
}

bool CGUIControl::WinsHover(float x, float y) {
  // A callback may run scripts that make controls or end them: the walk
  // passes over those that left, and those made during it wait for the
  // next frame's.
  ControlList::Walk walk{GUIControlList()};
  while (CGUIControl* other = walk.Next()) {
    if (other == this || !other->TestPoint(x, y) || other->IsPaused() || !other->IsVisible()) continue;
    const float layer = GetLayer(), otherLayer = other->GetLayer();
    if (layer < otherLayer || (layer == otherLayer && GetScrZ() < other->GetScrZ())) return false;
    other->OnMouseOver(false);
    other->mHovered = false;
  }
  return true;
}

void CGUIControl::UpdateHoverAndButtons() {
  ZOLTFramework::CEngine* engine = GetEngine();
  HGE* hge = Kernel();
  if (!engine || !hge) return;
  const float x = engine->mMouseX, y = engine->mMouseY;

  if (!TestPoint(x, y)) {
    if (mHovered) {
      OnMouseOver(false);
      mHovered = false;
    }
  } else if (!WinsHover(x, y)) {
    if (mHovered) {
      OnMouseOver(false);
      mHovered = false;
    }
    return;
  } else {
    if (!mHovered) {
      OnMouseOver(true);
      mHovered = true;
    }
    if (!mLeftPressed && hge->WasKeyPressed(kLeftButton)) {
      OnLeftButton(true);
      mLeftPressed = true;
    }
    if (!mRightPressed && hge->WasKeyPressed(kRightButton)) {
      OnRightButton(true);
      mRightPressed = true;
    }
  }

  // The flags are cleared after the calls, so a release handler still sees
  // the control pressed (and hovered, when the mouse stayed on it).
  if (mLeftPressed && (hge->WasKeyReleased(kLeftButton) || !hge->IsKeyHeld(kLeftButton))) {
    OnLeftButton(false);
    mLeftPressed = false;
  }
  if (mRightPressed && (hge->WasKeyReleased(kRightButton) || !hge->IsKeyHeld(kRightButton))) {
    OnRightButton(false);
    mRightPressed = false;
  }
}

void CGUIControl::DoAction() {
  if (!mEnabled) return;
  if (!mActionSound.empty()) {
    if (AudioManager* audio = GetEngine() ? GetEngine()->GetAudioManager() : nullptr) audio->PlaySound(mActionSound, false);
  }
  if (mAction.empty()) return;
  CScriptManager& host = CScriptManager::Instance();
  if (mTarget.is_valid() && luabind::type(mTarget) != LUA_TNIL) {
    host.CallMethod(mTarget, mAction);
  } else {
    host.CallFunction(mAction);
  }
}

}  // namespace Kestrum
