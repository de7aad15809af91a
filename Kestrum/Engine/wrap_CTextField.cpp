/*
 * Exposes the text field to scripts with a global CreateTextField. It covers the content,
 * editability, maximum length, tracking and the accepted character groups, with every method but
 * GetText bound to the member of the same name.
 */
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CTextField.h"

namespace {
// Returning a std::string by value gives the script its own copy of the text. luabind accepts this
// free function, taking the field by const reference, as the "GetText" method.
std::string GetText(const Kestrum::CTextField& field) { return field.GetText(); }
}  // namespace

// The script class of the text field is "Text".
bool BindTextField() {
  using Kestrum::CTextField;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  luabind::module(L)[luabind::class_<CTextField, Kestrum::CGUIControl>("Text")
                         .def("GetText", &GetText)
                         .def("SetText", &CTextField::SetText)
                         .def("IsEditable", &CTextField::IsEditable)
                         .def("SetEditable", &CTextField::SetEditable)
                         .def("GetMaxLength", &CTextField::GetMaxLength)
                         .def("SetMaxLength", &CTextField::SetMaxLength)
                         .def("SetTracking", &CTextField::SetTracking)
                         .def("GetAcceptsSeparatorCharacters", &CTextField::GetAcceptsSeparatorCharacters)
                         .def("SetAcceptsSeparatorCharacters", &CTextField::SetAcceptsSeparatorCharacters)
                         .def("GetAcceptsEuropeanCharacters", &CTextField::GetAcceptsEuropeanCharacters)
                         .def("SetAcceptsEuropeanCharacters", &CTextField::SetAcceptsEuropeanCharacters)
                         .def("GetAcceptsCyrillicCharacters", &CTextField::GetAcceptsCyrillicCharacters)
                         .def("SetAcceptsCyrillicCharacters", &CTextField::SetAcceptsCyrillicCharacters),
                     luabind::def("CreateTextField", &Kestrum::CreateTextField)];
  // Always true.
  return true;
}
