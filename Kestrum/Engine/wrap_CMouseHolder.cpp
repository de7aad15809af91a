#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CMouseHolder.h"

// No methods of its own: scripts move it with the entity operations. The
// game publishes the one holder as MouseHolder.
bool BindMouseHolder() {
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  luabind::module(L)[luabind::class_<Kestrum::CMouseHolder, ZOLTFramework::CEntity>("CMouseHolder")];
  return true;
}
