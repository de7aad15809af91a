#pragma once
#include <set>
#include <string>

#include <luabind/object.hpp>

#include "Kestrum/Engine/CGameScreen.h"
#include "hge/hgeVector.h"

// A game screen whose behaviour lives in a script class: it runs its script
// file, makes one script object of the class and hands it every event of the
// screen: updates, focus, buttons, list boxes, and the mouse over, pressing
// and releasing the screen's game objects.
class CScriptedGameScreen : public Kestrum::CGameScreen {
 public:
  // Runs the file, then calls the global of the class name with the class
  // name and this screen; the result is the screen's script object.
  CScriptedGameScreen(const std::string& scriptFile, const std::string& className);
  ~CScriptedGameScreen() override;

  void Update(float dt) override;
  void Render() override {}
  void GainFocus() override;
  void LostFocus() override;
  void ButtonPress(const std::string& buttonName) override;
  void ButtonDepress(const std::string& buttonName) override;
  void ButtonMouseEnter(const std::string& buttonName) override;
  void ButtonMouseLeave(const std::string& buttonName) override;
  void ListboxClicked(const std::string& listboxName, const std::string& itemText) override;

  // Null when none, also once the object has left the screen or died.
  Kestrum::CGameObjectBase* GetObjectUnderMouse();
  // The hit search skips objects of that name from the next mouse movement.
  void IgnoreOnTestPoint(const std::string& name) { mIgnored.insert(name); }
  const std::string& GetScriptFileName() const { return mScriptFile; }
  const std::string& GetScreenClassName() const { return mClassName; }
  // Nil when the class call failed.
  luabind::object GetAssociatedLuaObject() const { return mLuaObject; }

 protected:
  // OnDefaultBeforeDestroy, first.
  void BeforeDelete() override;

 private:
  template <class... Args>
  void CallScript(const std::string& method, const Args&... args);
  void UpdateObjectUnderMouse();

  std::string mScriptFile;
  std::string mClassName;
  luabind::object mLuaObject;
  Kestrum::CGameObjectBase* mObjectUnderMouse = nullptr;
  hgeVector mLastMouse{0.0f, 0.0f};
  std::set<std::string> mIgnored;
};

// A new scripted screen, registered with the entity manager.
CScriptedGameScreen* CreateScriptedScreen(const std::string& scriptFile, const std::string& className);
