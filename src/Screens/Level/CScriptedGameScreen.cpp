/*
 * Drives a screen from a script object. Each event is passed on by name through CallScript, which
 * does nothing once the screen's life has ended or its object is nil. Update runs the base update,
 * then OnDefaultUpdate, then the hit search for the object under the mouse, and last a left-button
 * press or release on that object. The object under the mouse is kept as a plain pointer and
 * checked against the screen's objects whenever it is read.
 */
#include "src/Screens/Level/CScriptedGameScreen.h"

#include <algorithm>

#include "Kestrum/Core/ScriptManager.h"
#include "ZOLTFramework/CEngine.h"
#include "src/Screens/Level/ObjectHitSearch.h"
#include "src/Screens/Level/ScriptObject.h"

namespace {
constexpr int kLeftButton = 1;
}

CScriptedGameScreen::CScriptedGameScreen(const std::string& scriptFile, const std::string& className)
    : CGameScreen(className), mScriptFile(scriptFile), mClassName(className) {
  SetXY(0.0f, 0.0f);
  Kestrum::CScriptManager::Instance().RunFile(scriptFile);
  // The screen itself is passed as the third argument, beside the two class names.
  mLuaObject = level::MakeScriptObject(className, className, this);
}

CScriptedGameScreen::~CScriptedGameScreen() {
  mLuaObject = luabind::object();
  mIgnored.clear();
}

void CScriptedGameScreen::BeforeDelete() {
  CallScript("OnDefaultBeforeDestroy");
  CGameScreen::BeforeDelete();
}

void CScriptedGameScreen::Update(float dt) {
  CScreenEx::Update(dt);
  CallScript("OnDefaultUpdate", dt);
  UpdateObjectUnderMouse();
  Kestrum::CGameObjectBase* object = GetObjectUnderMouse();
  HGE* hge = GetEngine() ? GetEngine()->GetHGE() : nullptr;
  if (!object || !hge) return;
  // Only one of the two per frame: a press and a release in the same frame send only the press.
  if (hge->WasKeyPressed(kLeftButton)) {
    CallScript("OnObjectMouseDown", object);
  } else if (hge->WasKeyReleased(kLeftButton)) {
    CallScript("OnDefaultObjectMouseUp", object);
  }
}

// Searched only when the mouse moved: an object moving under a resting mouse
// is not noticed until the mouse moves.
void CScriptedGameScreen::UpdateObjectUnderMouse() {
  HGE* hge = GetEngine() ? GetEngine()->GetHGE() : nullptr;
  if (!hge) return;
  hgeVector mouse;
  hge->GetMousePos(&mouse.x, &mouse.y);
  // An unmoved mouse skips the search and leaves mLastMouse unchanged. Because mLastMouse starts
  // at (0, 0), a mouse resting there from the start finds nothing until it moves.
  if (mouse.x == mLastMouse.x && mouse.y == mLastMouse.y) return;
  Kestrum::CGameObjectBase* old = GetObjectUnderMouse();
  Kestrum::CGameObjectBase* now = level::FindTopObjectAt(GetObjects(), mIgnored, mouse);
  // Stored before the calls, so a script that reads the object under the mouse during them sees
  // the new one.
  mObjectUnderMouse = now;
  if (old != now) {
    if (old) CallScript("OnDefaultObjectMouseLeave", old);
    // The leave call may have taken the new object away.
    if (now && GetObjectUnderMouse() == now) CallScript("OnDefaultObjectMouseEnter", now);
  }
  mLastMouse = mouse;
}

Kestrum::CGameObjectBase* CScriptedGameScreen::GetObjectUnderMouse() {
  // The pointer is plain: an object deleted or taken off the screen since
  // the last search is forgotten without a word.
  if (mObjectUnderMouse) {
    // A linear search of the screen's object list on every read.
    const auto& objects = GetObjects();
    if (std::find(objects.begin(), objects.end(), mObjectUnderMouse) == objects.end() ||
        !mObjectUnderMouse->IsAlive()) {
      mObjectUnderMouse = nullptr;
    }
  }
  return mObjectUnderMouse;
}

void CScriptedGameScreen::GainFocus() {
  CScreenEntity::GainFocus();
  CallScript("OnDefaultGainFocus");
}

void CScriptedGameScreen::LostFocus() {
  CScreenEntity::LostFocus();
  CallScript("OnDefaultLostFocus");
}

void CScriptedGameScreen::ButtonPress(const std::string& buttonName) { CallScript("OnDefaultButtonPress", buttonName); }
void CScriptedGameScreen::ButtonDepress(const std::string& buttonName) {
  CallScript("OnDefaultButtonDepress", buttonName);
}
void CScriptedGameScreen::ButtonMouseEnter(const std::string& buttonName) {
  CallScript("OnDefaultButtonMouseEnter", buttonName);
}
void CScriptedGameScreen::ButtonMouseLeave(const std::string& buttonName) {
  CallScript("OnDefaultButtonMouseLeave", buttonName);
}
void CScriptedGameScreen::ListboxClicked(const std::string& listboxName, const std::string& itemText) {
  CallScript("OnListboxClicked", listboxName, itemText);
}

template <class... Args>
void CScriptedGameScreen::CallScript(const std::string& method, const Args&... args) {
  if (!LifeEnded() && mLuaObject.is_valid()) Kestrum::CScriptManager::Instance().CallMethod(mLuaObject, method, args...);
}

CScriptedGameScreen* CreateScriptedScreen(const std::string& scriptFile, const std::string& className) {
  return new CScriptedGameScreen(scriptFile, className);
}
