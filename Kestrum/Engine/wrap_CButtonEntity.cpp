/*
 * Makes buttons scriptable. Their three state images (up, over, down) can be given either as
 * sprite resource names or as sprite pointers. Member-pointer and function-pointer aliases pick
 * each overload, and luabind then chooses between the two sets by the Lua argument types. Buttons
 * are created by constructor or by CreateButton, and their listener, caption, scaling on hover,
 * hit test and enter/leave handlers are set from scripts.
 */
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CButtonEntity.h"
#include "Kestrum/Engine/CTextEntity.h"
#include "Kestrum/Engine/EngineOwned.h"
#include "hge/hgeSprite.h"

namespace {

using Kestrum::CButtonEntity;
using ZOLTFramework::CButtonListener;

using ByName = void (CButtonEntity::*)(const std::string&);
using BySprite = void (CButtonEntity::*)(const hgeSprite*);
using CreateByName = CButtonEntity* (*)(const std::string&, const std::string&, const std::string&, const std::string&,
                                        CButtonListener*);
using CreateBySprite = CButtonEntity* (*)(const hgeSprite*, const hgeSprite*, const hgeSprite*, const std::string&,
                                          CButtonListener*);

// A free function returning std::string by value, so Lua receives a plain string.
std::string GetName(const CButtonEntity& button) { return button.GetName(); }

}  // namespace

// "CButtonEntity": the images are given as sprite resource names or as
// sprites, in the constructor, CreateButton and the three setters. Buttons
// belong to the entity manager, however they were made.
bool BindButtonEntity() {
  using luabind::constructor;
  using Text = const std::string&;
  // The button class is bound in the state from the script manager's Instance().
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // Both constructors take five arguments. Only the types of the first three, strings or sprites,
  // tell them apart, and the same holds for each pair of SetSprite* bindings. The two CreateButton
  // overloads work the same way.
  luabind::module(L)[luabind::class_<CButtonEntity, Kestrum::CGUIControl, Kestrum::EngineOwned<CButtonEntity>>(
                         "CButtonEntity")
                         .def(constructor<Text, Text, Text, Text, CButtonListener*>())
                         .def(constructor<const hgeSprite*, const hgeSprite*, const hgeSprite*, Text, CButtonListener*>())
                         .def("GetCaption", &CButtonEntity::GetCaption)
                         .def("GetName", &GetName)
                         .def("SetMouseOverScale", &CButtonEntity::SetMouseOverScale)
                         .def("SetTitle", &CButtonEntity::SetTitle)
                         .def("GetTitle", &CButtonEntity::GetTitle)
                         .def("SetSpriteUp", static_cast<ByName>(&CButtonEntity::SetSpriteUp))
                         .def("SetSpriteOver", static_cast<ByName>(&CButtonEntity::SetSpriteOver))
                         .def("SetSpriteDown", static_cast<ByName>(&CButtonEntity::SetSpriteDown))
                         .def("SetSpriteUp", static_cast<BySprite>(&CButtonEntity::SetSpriteUp))
                         .def("SetSpriteOver", static_cast<BySprite>(&CButtonEntity::SetSpriteOver))
                         .def("SetSpriteDown", static_cast<BySprite>(&CButtonEntity::SetSpriteDown))
                         .def("SetPressed", &CButtonEntity::SetPressed)
                         .def("GetSpriteUp", &CButtonEntity::GetSpriteUp)
                         .def("GetSpriteOver", &CButtonEntity::GetSpriteOver)
                         .def("GetSpriteDown", &CButtonEntity::GetSpriteDown)
                         .def("UseRectAndTextureTestpoint", &CButtonEntity::UseRectAndTextureTestpoint)
                         .def("UseRectTestpointOnly", &CButtonEntity::UseRectTestpointOnly)
                         .def("DisableIfHidden", &CButtonEntity::DisableIfHidden)
                         .def("IsMouseOver", &CButtonEntity::IsMouseOver)
                         .def("SetEventHandlerOnEnter", &CButtonEntity::SetEventHandlerOnEnter)
                         .def("SetEventHandlerOnLeave", &CButtonEntity::SetEventHandlerOnLeave),
                     luabind::def("CreateButton", static_cast<CreateByName>(&Kestrum::CreateButton)),
                     luabind::def("CreateButton", static_cast<CreateBySprite>(&Kestrum::CreateButton))];
  // Always true.
  return true;
}
