/*
 * Keeps the shared list of live controls and their hover rivals, and drives each control's frame.
 * Update runs the key equivalent first, then decides the hover against the rivals and feeds the
 * frame's button events through HandleButton into OnLeftButton and OnRightButton. A control joins
 * the list in its constructor and leaves both the list and the rivals in LeaveLists, which the
 * destructor also calls. DoAction is where the sound and the script action run, whether they come
 * from a click or a key.
 */
#include "Kestrum/Engine/CGUIControl.h"

#include "Kestrum/Audio/AudioManager.h"
#include "Kestrum/Core/KeptScriptValue.h"
#include "Kestrum/Core/ScriptManager.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"
#include "platform/GameLog.h"
#include "hge/FrameInput.h"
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

ControlRivals& GUIControlRivals() {
  static auto* rivals = new ControlRivals(GUIControlList());
  return *rivals;
}

ZOLTFramework::CEntity* RegisterWithManager(ZOLTFramework::CEntity* entity) {
  // Without an engine there is no manager either; the entity is returned in both cases.
  EntityManager* manager = entity->GetEngine() ? entity->GetEngine()->GetEntityManager() : nullptr;
  if (manager) {
    manager->RegisterEntity(entity);
  } else {
    GameLog::Instance().Warning("An entity was made without an entity manager; nothing will update or delete it");
  }
  return entity;
}

CGUIControl::CGUIControl() { GUIControlList().Join(this, mControlListPlace); }

// Names this class's version outright; while this destructor runs, overrides of derived classes no
// longer apply anyway.
CGUIControl::~CGUIControl() { CGUIControl::LeaveLists(); }

void CGUIControl::LeaveLists() {
  GUIControlList().Leave(mControlListPlace);
  GUIControlRivals().Forget(*this);
  CEntity::LeaveLists();
}

HGE* CGUIControl::Kernel() const { return GetEngine() ? GetEngine()->GetHGE() : nullptr; }

// For example, an opacity of 0.5 under a parent at screen opacity 0.8 gives 0.4; without a parent
// it stays 0.5.
float CGUIControl::DrawingOpacity() const {
  return GetOpacity() * (GetParent() ? GetParent()->GetScrOpacity() : 1.0f);
}

void CGUIControl::SetAction(const std::string& action, const luabind::object& target) {
  mAction = action;
  mTarget = KeepScriptValue(target);
}

const std::string* CGUIControl::GetTextAttribute(const std::string& name) const {
  auto it = mAttributes.find(name);
  // A number stored under the name makes get_if return null, the same as an absent name.
  return it == mAttributes.end() ? nullptr : std::get_if<std::string>(&it->second);
}

void CGUIControl::Update(float dt) {
  CheckKeyEquivalent();
  UpdateHoverAndButtons();
}

void CGUIControl::CheckKeyEquivalent() {
  HGE* hge = Kernel();
  // A key of 0 or less, such as the default -1, turns the key equivalent off.
  if (mKeyEquivalent <= 0 || !hge) return;
  ForEachFrameKeyPress(*hge, [this](const InputEvent& press) {
    if (press.key == mKeyEquivalent) DoAction();
    // The walk goes on only while the control is not ending, so an action that ends it stops later
    // presses from reaching it.
    return !IsEnding();
  });
}

void CGUIControl::OnTransformChanged() {
  CEntity::OnTransformChanged();
  // Centres the rect on the screen position: at (100, 50), a 40 by 20 rect gets x 80 and y 40.
  mRect.x = GetScrX() - mRect.w / 2.0f;
  mRect.y = GetScrY() - mRect.h / 2.0f;
}

void CGUIControl::OnLeftButton(bool down) {
  if (!down && mLeftPressed && mHovered) DoAction();
}

bool CGUIControl::TestPoint(float x, float y) {
  // The negated test also rejects a NaN width or height, because comparisons with NaN are false.
  if (!(mRect.w > 0.0f && mRect.h > 0.0f)) return false;
  return mRect.TestPoint(x, y);
}

bool CGUIControl::WinsHover(float x, float y) {
  // Winning clears the hover of each rival it beats and tells it so through OnMouseOver(false).
  return GUIControlRivals().Takes(*this, x, y, [](CGUIControl& rival) {
    rival.OnMouseOver(false);
    rival.mHovered = false;
  });
}

void CGUIControl::UpdateHoverAndButtons() {
  ZOLTFramework::CEngine* engine = GetEngine();
  HGE* hge = Kernel();
  if (!engine || !hge) return;
  const float x = engine->mMouseX, y = engine->mMouseY;

  bool won = false;
  // Outside the rect the control still handles releases below, with `won` false, so it cannot
  // start a press.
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
    won = true;
  }

  // Every press and release of the frame, in the order they came: a press
  // only while the control has the mouse, a release whenever it is pressed.
  ForEachFrameButton(*hge, [&](int key, bool down) {
    if (key == kLeftButton) HandleButton(down, won, mLeftPressed, &CGUIControl::OnLeftButton);
    if (key == kRightButton) HandleButton(down, won, mRightPressed, &CGUIControl::OnRightButton);
    return !IsEnding();
  });
  // An action run by a handler may have ended the control; it handles nothing more after that.
  if (IsEnding()) return;
  // A release the frame did not bring (the button let go outside the window).
  if (mLeftPressed && !hge->IsKeyHeld(kLeftButton)) HandleButton(false, won, mLeftPressed, &CGUIControl::OnLeftButton);
  if (mRightPressed && !hge->IsKeyHeld(kRightButton)) HandleButton(false, won, mRightPressed, &CGUIControl::OnRightButton);
}

void CGUIControl::HandleButton(bool down, bool hasMouse, bool& pressed, void (CGUIControl::*handler)(bool)) {
  // A press while the flag is already set is ignored, so the handler never sees two presses in a
  // row.
  if (down && hasMouse && !pressed) {
    (this->*handler)(true);
    pressed = true;
  } else if (!down && pressed) {
    // The flag is cleared after the call, so the release handler still sees
    // the control pressed (and hovered, when the mouse stayed on it).
    (this->*handler)(false);
    pressed = false;
  }
}

void CGUIControl::DoAction() {
  // Checked before the sound as well, so a disabled or ended control stays silent.
  if (!mEnabled || LifeEnded()) return;
  if (!mActionSound.empty()) {
    if (AudioManager* audio = GetEngine() ? GetEngine()->GetAudioManager() : nullptr) audio->PlaySound(mActionSound, false);
  }
  if (mAction.empty()) return;
  CScriptManager& host = CScriptManager::Instance();
  // A missing or nil target falls back to calling the global function of that name.
  if (mTarget.is_valid() && luabind::type(mTarget) != LUA_TNIL) {
    host.CallMethod(mTarget, mAction);
  } else {
    host.CallFunction(mAction);
  }
}

}  // namespace Kestrum
