#include "Kestrum/Engine/CScreenEx.h"

#include <memory>
#include <utility>

#include "Kestrum/Core/ScreenController.h"
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CAnimExEntity.h"
#include "Kestrum/Engine/CAnimation.h"
#include "Kestrum/Engine/Composition/CCompositionElement.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"
#include "platform/GameLog.h"

namespace Kestrum {

namespace {

EntityManager* ManagerOf(const ZOLTFramework::CEntity* entity) {
  return entity->GetEngine() ? entity->GetEngine()->GetEntityManager() : nullptr;
}

// The focus stack of the screen's manager; none while the manager deletes
// its entities, whose screens leave the controller one by one.
EntityManager* FocusOf(const CScreenEx* screen) {
  EntityManager* manager = ManagerOf(screen);
  return manager && !manager->IsTearingDown() ? manager : nullptr;
}

// How the screen controller reaches real screens. Every new screen puts
// them in place, so they are there whenever a screen can be current.
void InstallScreenControllerLinks() {
  SScreenControllerLinks links;
  links.setDelegate = [](CScreenEx* screen, CScreenExDelegate* delegate) { screen->SetDelegate(delegate); };
  links.pushFocus = [](CScreenEx* screen) {
    if (EntityManager* manager = FocusOf(screen)) manager->PushFocus(screen);
  };
  links.removeFocus = [](CScreenEx* screen) {
    if (EntityManager* manager = FocusOf(screen)) manager->RemoveFocus(screen);
  };
  links.isGoing = [](const CScreenEx* screen) { return screen->IsEnding(); };
  links.toScript = [](lua_State* L, CScreenEx* screen) { return luabind::object(L, screen); };
  links.fromScript = [](const luabind::object& value) -> CScreenEx* {
    return luabind::object_cast_nothrow<CScreenEx*>(value).get_value_or(nullptr);
  };
  links.timerOf = [](CScreenEx* screen) { return &screen->GetTimer(); };
  SetScreenControllerLinks(links);
}

// A missing function, like any error of it, is the script host's to report;
// the screen goes on.
void CallScript(const char* function, const std::string& buttonName) {
  CScriptManager::Instance().CallFunction(function, buttonName);
}

}  // namespace

CScreenEx::CScreenEx(const std::string& name) : CScreenEntity(name) {
  InstallScreenControllerLinks();
  RegisterWithManager(this);
}

CScreenEx::~CScreenEx() = default;

// A screen that has not finished finishes as it goes, with no derived
// screen's hook, as it always has; then it leaves the controller, which
// refuses to take it back meanwhile.
void CScreenEx::BeforeDelete() {
  if (!mFinished) {
    mFinished = true;
    CScreenEx::OnFinish();
    if (mDelegate) mDelegate->ScreenDidFinish(this);
  }
  if (mDelegate) mDelegate->RemoveScreen(this);
  CScreenEntity::BeforeDelete();
}

void CScreenEx::Update(float dt) {
  CScreenEntity::Update(dt);
  if (!mTimer.IsPaused()) mTimer.Update(dt);
}

void CScreenEx::Show() {
  OnShow();
  ScreenShow();
}

void CScreenEx::ScreenDestroy() {
  RequestDestroy();
  StopChildren();
  Finish();
  // Children the finish restarted are stopped again.
  StopChildren();
}

void CScreenEx::Finish() {
  if (mFinished) return;
  mFinished = true;
  OnFinish();
  if (mDelegate) mDelegate->ScreenDidFinish(this);
}

void CScreenEx::ButtonMouseEnter(const std::string& buttonName) {
  if (!LifeEnded()) CallScript("ScreenButtonMouseEnter", buttonName);
}
void CScreenEx::ButtonMouseLeave(const std::string& buttonName) {
  if (!LifeEnded()) CallScript("ScreenButtonMouseLeave", buttonName);
}

CAnimExEntity* CScreenEx::CreateAnimation(const std::string& textureName) {
  // The screen keeps (and deletes) the animation: marked so, a game object
  // given it later takes a copy instead.
  std::shared_ptr<CAnimation> animation(CreateAnimationByTextureName(textureName));
  animation->MarkOwned();
  CAnimExEntity* entity = CreateAnimationEntity();
  entity->ShareAnimation(animation);
  if (!AdoptNewChild(entity)) return nullptr;
  mAnimations.push_back(std::move(animation));
  return entity;
}

CAnimExEntity* CScreenEx::CreateAnimationByRef(const std::string& resourceName) {
  CAnimExEntity* entity = CreateAnimationEntity();
  entity->SetAnimRef(resourceName);
  entity->SetAnimationCopy(entity->GetAnimation());
  if (!AdoptNewChild(entity)) return nullptr;
  return entity;
}

void CScreenEx::AttachElement(ZOLTFramework::CEntity* entity) {
  if (!entity) return;
  // A composition element a sequence holds is updated, drawn and deleted by
  // that sequence alone, as a sequence takes an element out of the manager.
  const auto* element = dynamic_cast<const CCompositionElement*>(entity);
  if (element && !element->weak_from_this().expired()) {
    GameLog::Instance().Warning("AttachElement: the element '" + entity->GetName() +
                                "' belongs to a composition sequence; it is not attached to the screen '" + GetName() +
                                "'.");
    return;
  }
  if (EntityManager* manager = ManagerOf(entity)) manager->RegisterEntity(entity);
  entity->AttachTo(this);
}

CScreenEx* CreateScreen() { return new CScreenEx(std::string()); }

}  // namespace Kestrum
