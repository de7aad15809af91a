#pragma once
#include <string>

#include <luabind/object.hpp>

#include "Kestrum/Engine/CGameScreen.h"
#include "hge/WatchedPointer.h"

class CPlayField;
class CScriptedGameScreen;

// The screen of one hidden-object level: its play field and three scripted
// screens (inventory, panel, meta-inventory) below it, the level's script
// run and its script object made, which from then on hears the screen's
// buttons and its end. The play field reports object and tool events to the
// same object.
class CLevelScreen : public Kestrum::CGameScreen {
 public:
  // Builds the parts, runs the script file, and makes the script object by
  // calling the global of the class name with the class name.
  CLevelScreen(const std::string& className, const std::string& scriptFile);
  ~CLevelScreen() override;

  void Render() override {}
  void GainFocus() override;
  void LostFocus() override;
  void ButtonPress(const std::string& buttonName) override;
  void ButtonDepress(const std::string&) override {}
  // Passed on only when the script object has such a method.
  void ButtonMouseEnter(const std::string& buttonName) override;
  void ButtonMouseLeave(const std::string& buttonName) override;
  // Forgets a part destroyed on its own.
  void OnChildDestroyed(ZOLTFramework::CEntity* child) override;

  // Destroys the level with everything below it, and stops and removes the
  // particle systems of the play field's objects.
  void DestroySelfImpl();

  // Null once the part is destroyed below the level, or deleted wherever it
  // went.
  CPlayField* GetPlayField() const { return mPlayField.get(); }
  CScriptedGameScreen* GetPanel() const { return mPanel.get(); }
  CScriptedGameScreen* GetInventory() const { return mInventory.get(); }
  CScriptedGameScreen* GetMetaInventory() const { return mMetaInventory.get(); }
  // Nil when the class call failed.
  luabind::object GetLuaObject() const { return mLuaObject; }

 protected:
  // OnDefaultDestroy, first.
  void BeforeDelete() override;
  // No play field keeps it as its level.
  void LeaveLists() override;

 private:
  template <class... Args>
  void CallScript(const std::string& method, const Args&... args);

  // A script may move a part elsewhere or take it off the level, then end
  // it there, where the level hears nothing of it.
  Kestrum::WatchedPointer<CPlayField> mPlayField;
  Kestrum::WatchedPointer<CScriptedGameScreen> mPanel;
  Kestrum::WatchedPointer<CScriptedGameScreen> mInventory;
  Kestrum::WatchedPointer<CScriptedGameScreen> mMetaInventory;
  luabind::object mLuaObject;
};

// Makes the level and the game manager's current screen, then tells its
// script object OnDefaultLoaded. False when that call failed: its error
// message is then on top of the stack of L, unreported, for the script that
// asked for the level.
bool LoadLevel(lua_State* L, const std::string& className, const std::string& scriptFile);
