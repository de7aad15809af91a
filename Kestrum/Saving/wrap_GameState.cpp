/*
 * Publishes the default tag name as the Lua global DEFAULT_TAG_NAME. It then registers
 * CGameStateRecord, held by std::shared_ptr, and CGameState, constructed from a path. Each state
 * operation is bound twice, with and without the tag, and luabind picks the entry by how many
 * arguments a script passes.
 */
#include <string>

#include "Kestrum/Core/Constants.h"
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Saving/GameState.h"

#include <luabind/std_shared_ptr_converter.hpp>

// The game-state store and its records for the scripts. A record from
// GetState is the stored one (nil when the state does not exist); a script
// may keep it past RemoveState, when it simply no longer belongs to the store.
bool BindGameState() {
  using Kestrum::CGameState;
  using Kestrum::CGameStateRecord;
  using Text = const std::string&;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // The string is pushed for SetRawGlobal to store as DEFAULT_TAG_NAME, so scripts can name the
  // same tag that the overloads without a tag use.
  lua_pushstring(L, Kestrum::DEFAULT_TAG_NAME);
  Kestrum::CScriptManager::SetRawGlobal(L, "DEFAULT_TAG_NAME");
  // The shared_ptr holder, together with the converter header included above, lets GetState hand
  // its RecordPtr to Lua as a shared owner. WriteXml, FillXml and GetTags are not bound.
  luabind::module(L)[
      luabind::class_<CGameStateRecord, std::shared_ptr<CGameStateRecord>>("CGameStateRecord")
          .def(luabind::constructor<>())
          .def("AddValue", &CGameStateRecord::AddValue)
          .def("HasValue", &CGameStateRecord::HasValue)
          .def("GetSize", &CGameStateRecord::GetSize)
          .def("Get", &CGameStateRecord::Get),
      luabind::class_<CGameState>("CGameState")
          .def(luabind::constructor<Text>())
          .def("AddState", static_cast<void (CGameState::*)(Text, Text, Text)>(&CGameState::AddState))
          .def("AddState", static_cast<void (CGameState::*)(Text, Text)>(&CGameState::AddState))
          .def("SetState", static_cast<void (CGameState::*)(Text, Text, Text)>(&CGameState::SetState))
          .def("SetState", static_cast<void (CGameState::*)(Text, Text)>(&CGameState::SetState))
          .def("HasState", static_cast<bool (CGameState::*)(Text, Text) const>(&CGameState::HasState))
          .def("HasState", static_cast<bool (CGameState::*)(Text) const>(&CGameState::HasState))
          .def("GetState", static_cast<CGameState::RecordPtr (CGameState::*)(Text, Text)>(&CGameState::GetState))
          .def("GetState", static_cast<CGameState::RecordPtr (CGameState::*)(Text)>(&CGameState::GetState))
          .def("RemoveState", static_cast<void (CGameState::*)(Text, Text)>(&CGameState::RemoveState))
          .def("RemoveState", static_cast<void (CGameState::*)(Text)>(&CGameState::RemoveState))
          .def("RemoveStateValue", static_cast<int (CGameState::*)(Text, Text, Text)>(&CGameState::RemoveStateValue))
          .def("RemoveStateValue", static_cast<int (CGameState::*)(Text, Text)>(&CGameState::RemoveStateValue))
          .def("Clear", static_cast<void (CGameState::*)(Text)>(&CGameState::Clear))
          .def("Clear", static_cast<void (CGameState::*)()>(&CGameState::Clear))
          .def("GetPath", &CGameState::GetPath)
          .def("Save", &CGameState::Save)
          .def("Load", &CGameState::Load)];
  // Always true.
  return true;
}
