/*
 * Registers the base GUI control with Lua. Free wrappers split the overloaded SetAction and
 * SetAttribute calls into functions luabind can bind under one name. With no holder type given,
 * the class has no owner set in this binding.
 */
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CGUIControl.h"

namespace {

using Kestrum::CGUIControl;

// The one-argument form gives only the action name.
void SetAction(CGUIControl& control, const std::string& action) { control.SetAction(action); }
// The two-argument form also passes the Lua object the action is aimed at. luabind chooses the
// form by the number of arguments.
void SetActionOn(CGUIControl& control, const std::string& action, const luabind::object& target) {
  control.SetAction(action, target);
}
// Bound under the same Lua name as SetText; luabind tells them apart by whether the value is a
// number or a string.
void SetNumber(CGUIControl& control, const std::string& name, float value) { control.SetAttribute(name, value); }
void SetText(CGUIControl& control, const std::string& name, const std::string& value) {
  control.SetAttribute(name, value);
}

}  // namespace

// "RefCounter" before "GUIControl", which derives from it and from "CEntity".
bool BindGUIControl() {
  using luabind::class_;
  // Bound in the state from the script manager's Instance().
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // RefCounter is registered first, in the same module call, because GUIControl names it as a
  // second base with luabind::bases.
  luabind::module(L)[class_<Kestrum::CRefCounter>("RefCounter"),
                     class_<CGUIControl, luabind::bases<ZOLTFramework::CEntity, Kestrum::CRefCounter>>("GUIControl")
                         .def("SetRect", &CGUIControl::SetRect)
                         .def("GetTag", &CGUIControl::GetTag)
                         .def("SetTag", &CGUIControl::SetTag)
                         .def("SetAction", &SetAction)
                         .def("SetAction", &SetActionOn)
                         .def("IsEnabled", &CGUIControl::IsEnabled)
                         .def("SetEnabled", &CGUIControl::SetEnabled)
                         .def("SetActionSound", &CGUIControl::SetActionSound)
                         .def("SetAttribute", &SetNumber)
                         .def("SetAttribute", &SetText)
                         .def("GetKeyEquivalent", &CGUIControl::GetKeyEquivalent)
                         .def("SetKeyEquivalent", &CGUIControl::SetKeyEquivalent)
                         .def("TestPoint", &CGUIControl::TestPoint)];
  // Always true.
  return true;
}
