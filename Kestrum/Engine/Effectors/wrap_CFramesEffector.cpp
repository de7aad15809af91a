/*
 * Registers the Lua class FramesEffector and the CreateFramesEffector factory on the script
 * manager's Lua state. No constructor is bound, so scripts get effectors from that factory, then
 * attach them to a game object, set mode and key, and play.
 */
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/Effectors/CFramesEffector.h"
#include "Kestrum/Engine/GameObject/CGameObjectBase.h"

// "FramesEffector": plays an animation's frames along a time table. Mode
// bits are 1 reverse, 4 loop, 8 ping-pong.
bool BindFramesEffector() {
  using Kestrum::CFramesEffector;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  luabind::module(L)[luabind::class_<CFramesEffector>("FramesEffector")
                         .def("AttachToGameObject", &CFramesEffector::AttachToGameObject)
                         .def("SetMode", &CFramesEffector::SetMode)
                         .def("Play", &CFramesEffector::Play)
                         .def("SetKey", &CFramesEffector::SetKey),
                     luabind::def("CreateFramesEffector", &Kestrum::CreateFramesEffector)];
  return true;
}
