/*
 * Registers CButtonEntityEx with the script state under that name, deriving from CButtonEntity.
 * The binding gives it a constructor taking three animations, a string and a listener, plus
 * getters and setters for its up, over and down animations. It also binds the free function
 * CreateButtonEx beside the class.
 */
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CAnimation.h"
#include "Kestrum/Engine/EngineOwned.h"
#include "src/Entities/CButtonEntityEx.h"

// "CButtonEntityEx": a button drawn from animations the script keeps. Like
// every button it belongs to the entity manager, however it was made.
bool BindButtonEntityEx() {
  using Kestrum::CAnimation;
  using ZOLTFramework::CButtonListener;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  luabind::module(L)[luabind::class_<CButtonEntityEx, Kestrum::CButtonEntity, Kestrum::EngineOwned<CButtonEntityEx>>(
                         "CButtonEntityEx")
                         .def(luabind::constructor<CAnimation*, CAnimation*, CAnimation*, const std::string&,
                                                   CButtonListener*>())
                         .def("SetAnimationUp", &CButtonEntityEx::SetAnimationUp)
                         .def("SetAnimationOver", &CButtonEntityEx::SetAnimationOver)
                         .def("SetAnimationDown", &CButtonEntityEx::SetAnimationDown)
                         .def("GetAnimationUp", &CButtonEntityEx::GetAnimationUp)
                         .def("GetAnimationOver", &CButtonEntityEx::GetAnimationOver)
                         .def("GetAnimationDown", &CButtonEntityEx::GetAnimationDown),
                     luabind::def("CreateButtonEx", &CreateButtonEx)];
  // Always reports success.
  return true;
}
