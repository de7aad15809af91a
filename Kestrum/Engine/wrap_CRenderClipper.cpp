#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CRenderClipper.h"

// The methods are virtual, so a class that overrides them gets its own
// version from a script too. GetClippingRect hands out a "Rect" value.
bool BindRenderClipper() {
  using Kestrum::CRenderClipper;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  luabind::module(L)[luabind::class_<CRenderClipper>("CRenderClipper")
                         .def("SetClippingRect", &CRenderClipper::SetClippingRect)
                         .def("GetClippingRect", &CRenderClipper::GetClippingRect)
                         .def("ResetClippingRect", &CRenderClipper::ResetClippingRect)
                         .def("AssignClippingRect", &CRenderClipper::AssignClippingRect)
                         .def("SetVisibleRect", &CRenderClipper::SetVisibleRect)];
  return true;
}
