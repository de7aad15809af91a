#pragma once
#include <string>

#include <luabind/object.hpp>

#include "Kestrum/Engine/CGameScreen.h"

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
  // Tells the script object OnDefaultDestroy.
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

  CPlayField* GetPlayField() const { return mPlayField; }
  CScriptedGameScreen* GetPanel() const { return mPanel; }
  CScriptedGameScreen* GetInventory() const { return mInventory; }
  CScriptedGameScreen* GetMetaInventory() const { return mMetaInventory; }
  // Nil when the class call failed.
  luabind::object GetLuaObject() const { return mLuaObject; }

 private:
  template <class... Args>
  void CallScript(const std::string& method, const Args&... args);

  CPlayField* mPlayField = nullptr;
  CScriptedGameScreen* mPanel = nullptr;
  CScriptedGameScreen* mInventory = nullptr;
  CScriptedGameScreen* mMetaInventory = nullptr;
  luabind::object mLuaObject;
};

// Makes the level and the game manager's current screen, then tells its
// script object OnDefaultLoaded. False when that call failed: its error
// message is then on top of the stack of L, unreported, for the script that
// asked for the level.
bool LoadLevel(lua_State* L, const std::string& className, const std::string& scriptFile);
