/*
 * Registers the "CompositionElement" script class, with CEntity as its base, and a global
 * CreateCompositionElement, both on the script manager's state. Some members are reached through
 * small free functions: GetTexture hands scripts a plain animation pointer, and the factory passes
 * each new element to script_made::Keep.
 */
#include <cstdint>

#include "Kestrum/Core/ScriptMadeObjects.h"
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CAnimation.h"
#include "Kestrum/Engine/Composition/CCompositionElement.h"
#include "Kestrum/Engine/Effectors/CAnimationEffectorEx.h"

namespace {

using Kestrum::CCompositionElement;

// The pointer comes from get() on what the element returns, so it owns nothing and stays valid
// only while that texture is still held.
Kestrum::CAnimation* GetTexture(const CCompositionElement& element) { return element.GetTexture().get(); }
// The element's visibility within its composition.
void SetVisible(CCompositionElement& element, bool visible) { element.SetVisible(visible); }
void SetBlendColor(CCompositionElement& element, uint32_t argb) { element.SetBlendColor(argb); }
// A script may pass nil as the parent; it arrives here as a null pointer.
void SetParentElement(CCompositionElement& element, CCompositionElement* parent) { element.SetParentElement(parent); }
// Kept until a sequence takes it.
CCompositionElement* CreateCompositionElement(const std::string& textureName) {
  return Kestrum::script_made::Keep(Kestrum::CreateCompositionElement(textureName));
}

}  // namespace

// "CompositionElement": one animated image of a composition. Its effector
// is where scripts set the element's keys, window and delay.
bool BindCompositionElement() {
  using luabind::class_;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  luabind::module(L)[
      class_<CCompositionElement, ZOLTFramework::CEntity>("CompositionElement")
          .def("GetTexture", &GetTexture)
          .def("GetEffector", &CCompositionElement::GetEffector)
          .def("GetParentElement", &CCompositionElement::GetParentElement)
          .def("SetParentElement", &SetParentElement)
          .def("SetHotSpot", &CCompositionElement::SetHotSpot)
          .def("SetVisible", &SetVisible)
          .def("SetBlendColor", &SetBlendColor)
          .def("SetFrameSynchronizationActive", &CCompositionElement::SetFrameSynchronizationActive),
      luabind::def("CreateCompositionElement", &CreateCompositionElement)];
  // Always true; nothing here turns a binding failure into false.
  return true;
}
