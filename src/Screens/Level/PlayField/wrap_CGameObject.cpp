#include "Kestrum/Core/ScriptManager.h"
#include "src/Screens/Level/PlayField/CGameObject.h"

// "CGameObject": the game's scene object; every name comes from its base.
bool BindGameObject() {
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  luabind::module(L)[luabind::class_<CGameObject, luabind::bases<Kestrum::CGameObjectBase>>("CGameObject")];
  return true;
}
