/*
 * Registers the list-box class chain with Lua, from the generic GUI entity down to the extended
 * list box. Scripts can then set fonts, the selection sprite and colour, size and line height,
 * fill and clear the items and read the selection. The factory is registered alongside.
 */
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CListboxEntityEx.h"
#include "hge/hgeSprite.h"

// The list-box family: "GUIEntity" and "ListboxEntity" only carry the
// classes; "ListboxEntityEx" is the one scripts make and fill.
bool BindListbox() {
  using Kestrum::CListboxEntityEx;
  using ZOLTFramework::CEntity;
  using ZOLTFramework::CGUIEntity;
  using ZOLTFramework::CListboxEntity;
  // Bound in the state from the script manager's Instance().
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // The three classes are listed base first, each naming the one before as its base, so
  // ListboxEntityEx objects answer CEntity methods bound elsewhere too.
  luabind::module(L)[luabind::class_<CGUIEntity, CEntity>("GUIEntity"),
                     luabind::class_<CListboxEntity, CGUIEntity>("ListboxEntity"),
                     luabind::class_<CListboxEntityEx, CListboxEntity>("ListboxEntityEx")
                         .def("SetFont", &CListboxEntityEx::SetFont)
                         .def("SetSelectFont", &CListboxEntityEx::SetSelectFont)
                         .def("SetSelectSprite", &CListboxEntityEx::SetSelectSprite)
                         .def("SetColor", &CListboxEntityEx::SetColor)
                         .def("SetRectSize", &CListboxEntityEx::SetRectSize)
                         .def("RemoveAllItems", &CListboxEntityEx::RemoveAllItems)
                         .def("AddItem", &CListboxEntityEx::AddItem)
                         .def("SetSelectedPos", &CListboxEntityEx::SetSelectedPos)
                         .def("GetSelectedName", &CListboxEntityEx::GetSelectedName)
                         .def("SetLineHeight", &CListboxEntityEx::SetLineHeight)
                         .def("GetLineHeight", &CListboxEntityEx::GetLineHeight)
                         .def("SetDisplaySelectionUnderText", &CListboxEntityEx::SetDisplaySelectionUnderText),
                     luabind::def("CreateListBoxEntityEx", &Kestrum::CreateListBoxEntityEx)];
  // Always true.
  return true;
}
