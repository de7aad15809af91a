/*
 * Exposes the check box control and its factory to scripts: getting and setting its state and its
 * on and off textures.
 */
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CCheckBox.h"

bool BindCheckBox() {
  using Kestrum::CCheckBox;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // Declared over CGUIControl, so the GUIControl methods apply to check boxes.
  luabind::module(L)[luabind::class_<CCheckBox, Kestrum::CGUIControl>("CheckBox")
                         .def("GetState", &CCheckBox::GetState)
                         .def("SetState", &CCheckBox::SetState)
                         .def("SetOnTexture", &CCheckBox::SetOnTexture)
                         .def("SetOffTexture", &CCheckBox::SetOffTexture),
                     luabind::def("CreateCheckBox", &Kestrum::CreateCheckBox)];
  // Always true.
  return true;
}
