/*
 * Binds the game screen class to Lua. Free wrappers take the screen as their first argument, which
 * luabind treats as the object the method is called on. Scripts then look up, create, delete,
 * remove, register and unregister named game objects.
 */
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CAnimation.h"
#include "Kestrum/Engine/CGameScreen.h"
#include "Kestrum/Engine/GameObject/CGameObjectBase.h"

namespace {

using Kestrum::CAnimation;
using Kestrum::CGameObjectBase;
using Kestrum::CGameScreen;

// The table's operations, reached through the screen.
CGameObjectBase* GetObject(const CGameScreen& screen, const std::string& name) { return screen.GetObject(name); }
// Reports whether the screen holds an object under this name.
bool HasObject(const CGameScreen& screen, const std::string& name) { return screen.HasObject(name); }
// The angle is in degrees, and the animation is handed to the screen with the other values in this
// order.
CGameObjectBase* CreateObject(CGameScreen& screen, const std::string& name, CAnimation* animation, float x, float y,
                              float z, float angleDegrees, float scaleX, float scaleY) {
  return screen.CreateObject(name, animation, x, y, z, angleDegrees, scaleX, scaleY);
}
// DeleteObject and RemoveObject both take only the name; which one a script calls is decided by
// the screen's own members of the same names.
void DeleteObject(CGameScreen& screen, const std::string& name) { screen.DeleteObject(name); }
void RemoveObject(CGameScreen& screen, const std::string& name) { screen.RemoveObject(name); }
// Register and unregister take the object itself, not its name.
void RegisterGameObject(CGameScreen& screen, CGameObjectBase* object) { screen.RegisterGameObject(object); }
void UnregisterGameObject(CGameScreen& screen, CGameObjectBase* object) { screen.UnregisterGameObject(object); }

}  // namespace

// "CGameScreen": a screen with its game objects by name. Created objects
// take over the animation they are given.
bool BindGameScreen() {
  // Bound in the state from the script manager's Instance().
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // CScreenEx is the base, so screen methods bound for it also work on a CGameScreen.
  luabind::module(L)[luabind::class_<CGameScreen, Kestrum::CScreenEx>("CGameScreen")
                         .def("GetObject", &GetObject)
                         .def("CreateObject", &CreateObject)
                         .def("HasObject", &HasObject)
                         .def("DeleteObject", &DeleteObject)
                         .def("RemoveObject", &RemoveObject)
                         .def("UnregisterGameObject", &UnregisterGameObject)
                         .def("RegisterGameObject", &RegisterGameObject)];
  // Always true.
  return true;
}
