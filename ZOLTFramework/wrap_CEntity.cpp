/*
 * Makes the engine's entity type usable from Lua through luabind. BindEntity takes the Lua state
 * from the script manager and, in one module statement, registers three things: the CEntity class
 * with its methods under script names, CAutoRegisterEntity as a class derived from it, and a
 * global factory function CreateAutoRegisterEntity. GetName is a small free-function wrapper that
 * stands in for the member of that name in the binding.
 */
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CAutoRegisterEntity.h"
#include "ZOLTFramework/CEntity.h"

namespace {

using ZOLTFramework::CEntity;

// Bound below in place of the member GetName. luabind treats a free function whose first parameter
// is the entity as a method, with the calling object passed as that parameter. The name comes back
// to the script as a std::string value.
std::string GetName(const CEntity& entity) { return entity.GetName(); }

}  // namespace

// "CEntity" is the script base of every entity class: scripts hold plain
// pointers to entities, which the entity manager owns. Show, Hide, Go and
// Stop are virtual, so a derived class's version runs.
bool BindEntity() {
  using luabind::class_;
  using luabind::def;
  // The bindings land in whatever state the script manager holds at this moment. BindEntity must
  // therefore run after that state is created. A state made later gets none of these names until
  // BindEntity runs again for it.
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // module(L) without a name puts all three registrations into Lua's global table. The script name
  // "AttachTo" calls AttachToFromScript, not a member named AttachTo, so the script name and the
  // C++ member name differ. Because CAutoRegisterEntity is declared with CEntity as its base,
  // scripts can call every CEntity method on it, and can pass it wherever a CEntity is expected.
  luabind::module(L)[class_<CEntity>("CEntity")
                         .def("SetX", &CEntity::SetX)
                         .def("SetY", &CEntity::SetY)
                         .def("SetXY", &CEntity::SetXY)
                         .def("SetScrXY", &CEntity::SetScrXY)
                         .def("SetScrX", &CEntity::SetScrX)
                         .def("SetScrY", &CEntity::SetScrY)
                         .def("SetScale", &CEntity::SetScale)
                         .def("GetScale", &CEntity::GetScale)
                         .def("GetScaleX", &CEntity::GetScaleX)
                         .def("GetScaleY", &CEntity::GetScaleY)
                         .def("SetScaleX", &CEntity::SetScaleX)
                         .def("SetScaleY", &CEntity::SetScaleY)
                         .def("GetScrScaleX", &CEntity::GetScrScaleX)
                         .def("GetScrScaleY", &CEntity::GetScrScaleY)
                         .def("SetScrScaleX", &CEntity::SetScrScaleX)
                         .def("SetScrScaleY", &CEntity::SetScrScaleY)
                         .def("GetX", &CEntity::GetX)
                         .def("GetY", &CEntity::GetY)
                         .def("GetScrX", &CEntity::GetScrX)
                         .def("GetScrY", &CEntity::GetScrY)
                         .def("GetPosition", &CEntity::GetPosition)
                         .def("GetPos", &CEntity::GetPos)
                         .def("SetAngle", &CEntity::SetAngle)
                         .def("GetAngle", &CEntity::GetAngle)
                         .def("SetScrAngle", &CEntity::SetScrAngle)
                         .def("GetScrAngle", &CEntity::GetScrAngle)
                         .def("IsVisible", &CEntity::IsVisible)
                         .def("SetVisible", &CEntity::SetVisible)
                         .def("SetActive", &CEntity::SetActive)
                         .def("Show", &CEntity::Show)
                         .def("Hide", &CEntity::Hide)
                         .def("IsHidden", &CEntity::IsHidden)
                         .def("SetOpacity", &CEntity::SetOpacity)
                         .def("GetOpacity", &CEntity::GetOpacity)
                         .def("GetScrOpacity", &CEntity::GetScrOpacity)
                         .def("GetZ", &CEntity::GetZ)
                         .def("SetZ", &CEntity::SetZ)
                         .def("GetScrZ", &CEntity::GetScrZ)
                         .def("SetScrZ", &CEntity::SetScrZ)
                         .def("AttachTo", &CEntity::AttachToFromScript)
                         .def("Detach", &CEntity::Detach)
                         .def("HasChilds", &CEntity::HasChilds)
                         .def("Go", &CEntity::Go)
                         .def("Stop", &CEntity::Stop)
                         .def("IsPaused", &CEntity::IsPaused)
                         .def("IsActive", &CEntity::IsActive)
                         .def("SetLayer", &CEntity::SetLayer)
                         .def("GetLayer", &CEntity::GetLayer)
                         .def("SetName", &CEntity::SetName)
                         .def("GetName", &GetName)
                         .def("Destroy", &CEntity::Destroy)
                         .def("DestroyChildren", &CEntity::DestroyChildren)
                         .def("DestroyEffectors", &CEntity::DestroyEffectors)
                         .def("GetParent", &CEntity::GetParent),
                     class_<Kestrum::CAutoRegisterEntity, CEntity>("CAutoRegisterEntity"),
                     def("CreateAutoRegisterEntity", &Kestrum::CreateAutoRegisterEntity)];
  // Every path that reaches this line returns true, so callers cannot use the result to tell
  // whether registration failed.
  return true;
}
