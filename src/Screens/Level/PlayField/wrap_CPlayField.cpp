#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/CAnimation.h"
#include "Kestrum/Engine/EngineOwned.h"
#include "src/Screens/Level/CLevelScreen.h"
#include "src/Screens/Level/PlayField/CGameObject.h"
#include "src/Screens/Level/PlayField/CPlayField.h"

namespace {

std::string GetName(const CPlayField& field) { return field.GetName(); }

// Arguments: the snapshot table (upvalue 1); the index reached (upvalue 2).
int NextObjectStep(lua_State* L) {
  const lua_Integer next = lua_tointeger(L, lua_upvalueindex(2)) + 1;
  lua_pushinteger(L, next);
  lua_replace(L, lua_upvalueindex(2));
  lua_rawgeti(L, lua_upvalueindex(1), static_cast<int>(next));
  return 1;
}

// An iterator for "for object in play_field:GetObjects()" over the objects
// as they were when the loop began, so that a loop body may delete them.
// The list is copied before anything is handed to Lua: the collector may
// run meanwhile, and a finalizer may change the list.
luabind::object GetObjects(const CPlayField& field, lua_State* L) {
  const std::vector<CGameObject*> objects = field.GetObjects();
  luabind::object snapshot = luabind::newtable(L);
  int index = 0;
  for (CGameObject* object : objects) snapshot[++index] = object;
  snapshot.push(L);
  lua_pushinteger(L, 0);
  lua_pushcclosure(L, &NextObjectStep, 2);
  luabind::object iterator(luabind::from_stack(L, -1));
  lua_pop(L, 1);
  return iterator;
}

}  // namespace

// "CPlayField": the scene of a level with its objects, tools and hints.
bool BindPlayField() {
  using luabind::class_;
  using luabind::def;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  luabind::module(L)[class_<CPlayField, ZOLTFramework::CEntity, Kestrum::EngineOwned<CPlayField>>("CPlayField")
                         .def(luabind::constructor<CLevelScreen*>())
                         .def("GetName", &GetName)
                         .def("CreateObject", &CPlayField::CreateObject)
                         .def("HasObject", &CPlayField::HasObject)
                         .def("GetObject", &CPlayField::GetObject)
                         .def("GetObjects", &GetObjects)
                         .def("DeleteObject", &CPlayField::DeleteObject)
                         .def("RemoveObject", &CPlayField::RemoveObject)
                         .def("FindObjectByPos", &CPlayField::FindObjectByPos)
                         .def("GetLevelScreen", &CPlayField::GetLevelScreen)
                         .def("SetTool", &CPlayField::SetTool)
                         .def("GetTool", &CPlayField::GetTool)
                         .def("OnToolFound", &CPlayField::OnToolFound)
                         .def("IgnoreOnTestPoint", &CPlayField::IgnoreOnTestPoint)
                         .def("DoNotIgnoreOnTestPoint", &CPlayField::DoNotIgnoreOnTestPoint)
                         .def("IsIgnoredOnTestPoint", &CPlayField::IsIgnoredOnTestPoint)
                         .def("UpdateObjectUnderMouse", &CPlayField::UpdateObjectUnderMouse)
                         .def("Go", &CPlayField::Go)
                         .def("Stop", &CPlayField::Stop)
                         .def("ShowWrongObjectEffect", &CPlayField::ShowWrongObjectEffect)
                         .def("GetTimer", &CPlayField::GetTimer)
                         .def("GetMaxObjectZ", &CPlayField::GetMaxObjectZ)
                         .def("Hint", &CPlayField::Hint)
                         .def("GetObjectUnderMouse", &CPlayField::GetObjectUnderMouse)
                         .scope[def("GetTrackObjectUnderMouse", &CPlayField::GetTrackObjectUnderMouse),
                                def("SetTrackObjectUnderMouse", &CPlayField::SetTrackObjectUnderMouse)]];
  return true;
}
