#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CAnimExEntity.h"
#include "Kestrum/Engine/CScreenEx.h"

// "CScreenEx", with the two listener classes that let scripts pass a screen
// where a button or a list box wants its listener.
bool BindScreenEx() {
  using Kestrum::CScreenEx;
  using ZOLTFramework::CButtonListener;
  using ZOLTFramework::CListboxListener;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  luabind::module(L)[luabind::class_<CListboxListener>("ListboxListener"),
                     luabind::class_<CButtonListener>("ButtonListener"),
                     luabind::class_<CScreenEx, luabind::bases<Kestrum::CScreenEntity, CButtonListener, CListboxListener>>(
                         "CScreenEx")
                         .def("GetTimer", &CScreenEx::GetTimer)
                         .def("CreateAnimation", &CScreenEx::CreateAnimation)
                         .def("CreateAnimationByRef", &CScreenEx::CreateAnimationByRef)
                         .def("Finish", &CScreenEx::Finish)
                         .def("AttachElement", &CScreenEx::AttachElement),
                     luabind::def("CreateScreen", &Kestrum::CreateScreen)];
  return true;
}
