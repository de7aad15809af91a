/*
 * Registers the text entity with the script state as "CTextEntity", a subclass of both the GUI
 * control and render clipper bindings. It is constructed from one string, and two global factories
 * come with it: CreateTextEntity and CreateTextEntityWOLocalization. Most methods keep their C++
 * names. The exceptions are the scale pair and SetVisible, which is bound straight from CEntity.
 */
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CTextEntity.h"
#include "Kestrum/Engine/EngineOwned.h"

// "CTextEntity": SetScale and GetScale are the text's own scale, GetWidth
// and GetHeight measure the text; the entity's own scale stays reachable
// through the "CEntity" names of other classes only.
bool RegisterTextEntityBindings() {
  using Kestrum::CGUIControl;
  using Kestrum::CRenderClipper;
  using Kestrum::CTextEntity;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // The two GetWidth entries are cast to the overload taking a string and to the one taking no
  // arguments. A script calling GetWidth with one string reaches the first, and with none the
  // second.
  luabind::module(L)[luabind::class_<CTextEntity, luabind::bases<CGUIControl, CRenderClipper>,
                                     Kestrum::EngineOwned<CTextEntity>>("CTextEntity")
                         .def(luabind::constructor<const std::string&>())
                         .def("SetFont", &CTextEntity::SetFont)
                         .def("SetText", &CTextEntity::SetText)
                         .def("GetText", &CTextEntity::GetText)
                         .def("EnableClipping", &CTextEntity::EnableClipping)
                         .def("SetTextAlignment", &CTextEntity::SetTextAlignment)
                         .def("GetHeight", &CTextEntity::GetHeight)
                         .def("GetTextHeight", &CTextEntity::GetTextHeight)
                         .def("GetWidth", static_cast<float (CTextEntity::*)(const std::string&) const>(&CTextEntity::GetWidth))
                         .def("GetWidth", static_cast<float (CTextEntity::*)() const>(&CTextEntity::GetWidth))
                         .def("SetTracking", &CTextEntity::SetTracking)
                         .def("GetTracking", &CTextEntity::GetTracking)
                         .def("SetBorderSize", &CTextEntity::SetBorderSize)
                         .def("SetColor", &CTextEntity::SetColor)
                         .def("SetScale", &CTextEntity::SetTextScale)
                         .def("GetScale", &CTextEntity::GetTextScale)
                         .def("SetVisible", &ZOLTFramework::CEntity::SetVisible)
                         .def("SetSpacing", &CTextEntity::SetSpacing)
                         .def("GetSpacing", &CTextEntity::GetSpacing)
                         .def("ExplodeText", &CTextEntity::ExplodeText)
                         .def("SetAutoScale", &CTextEntity::SetAutoScale)
                         .def("SetHighlightColor", &CTextEntity::SetHighlightColor),
                     luabind::def("CreateTextEntity", &Kestrum::CreateTextEntity),
                     luabind::def("CreateTextEntityWOLocalization", &Kestrum::CreateTextEntityWOLocalization)];
  // Always true; the registration reports no failure.
  return true;
}
