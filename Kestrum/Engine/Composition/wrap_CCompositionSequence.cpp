/*
 * Registers "CompositionSequence" with CCompositionElement and CRenderClipper as bases, so element
 * and clipper methods also work on a sequence, plus a global CreateCompositionSequence. An
 * overloaded member, or one with a default argument, gives no single function pointer to bind.
 * Each such form therefore gets its own free function, registered under one shared script name:
 * PlayFrom with one or two times, Rewind by flag or by seconds, and SetEndAction by name or by
 * method and object. Luabind chooses between same-named defs from the count and types of the
 * script's arguments.
 */
#include <string>

#include "Kestrum/Core/ScriptMadeObjects.h"
#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Engine/Composition/CCompositionSequence.h"

namespace {

using Kestrum::CCompositionSequence;

// With both times the sequence pauses itself at `to`.
void PlayFromTo(CCompositionSequence& sequence, float from, float to) { sequence.PlayFrom(from, to); }
// With one time, `to` keeps its default of -1, so play runs on to the end.
void PlayFrom(CCompositionSequence& sequence, float from) { sequence.PlayFrom(from); }
// Rewind(true or false) to the end or the start; Rewind(seconds) to a time.
void RewindToEnd(CCompositionSequence& sequence, bool toEnd) { sequence.Rewind(toEnd); }
// A number reaches SetCurrentTime rather than Rewind. A Lua boolean and a Lua number differ in
// type, so Rewind(true) and Rewind(2.5) select different defs.
void RewindToTime(CCompositionSequence& sequence, float seconds) { sequence.SetCurrentTime(seconds); }
void SetEndActionName(CCompositionSequence& sequence, const std::string& name) { sequence.SetEndAction(name); }
// Kept until it is attached (the entity manager takes it) or a sequence takes it.
CCompositionSequence* CreateCompositionSequence() {
  return Kestrum::script_made::KeepElement(Kestrum::CreateCompositionSequence());
}
// The object is stored with the method's name, and the method is later called with that object.
void SetEndActionMethod(CCompositionSequence& sequence, const std::string& method, const luabind::object& object) {
  sequence.SetEndAction(method, object);
}

}  // namespace

// "CompositionSequence": the time line of a script-built animated scene.
bool BindCompositionSequence() {
  using luabind::class_;
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  luabind::module(L)[
      class_<CCompositionSequence, luabind::bases<Kestrum::CCompositionElement, Kestrum::CRenderClipper>>(
          "CompositionSequence")
          .def("Play", &CCompositionSequence::Play)
          .def("PlayWithDelay", &CCompositionSequence::PlayWithDelay)
          .def("PlayFrom", &PlayFromTo)
          .def("PlayFrom", &PlayFrom)
          .def("AddElement", &CCompositionSequence::AddElement)
          .def("RemoveElement", &CCompositionSequence::RemoveElement)
          .def("RegisterParentInfo", &CCompositionSequence::RegisterParentInfo)
          .def("GetDuration", &CCompositionSequence::GetDuration)
          .def("SetDuration", &CCompositionSequence::SetDuration)
          .def("GetSpeed", &CCompositionSequence::GetSpeed)
          .def("SetSpeed", &CCompositionSequence::SetSpeed)
          .def("IsCyclic", &CCompositionSequence::IsCyclic)
          .def("SetCyclic", &CCompositionSequence::SetCyclic)
          .def("Rewind", &RewindToEnd)
          .def("Rewind", &RewindToTime)
          .def("IsDestroysOnEnd", &CCompositionSequence::IsDestroysOnEnd)
          .def("SetDestroysOnEnd", &CCompositionSequence::SetDestroysOnEnd)
          .def("Pause", &CCompositionSequence::Pause)
          .def("Resume", &CCompositionSequence::Resume)
          .def("SetConsiderParentOpacity", &CCompositionSequence::SetConsiderParentOpacity)
          .def("GetCurrentTime", &CCompositionSequence::GetCurrentTime)
          .def("SetEndAction", &SetEndActionName)
          .def("SetEndAction", &SetEndActionMethod)
          .def("GetElementByName", &CCompositionSequence::GetElementByName)
          .def("IsPaused", &CCompositionSequence::IsPaused),
      luabind::def("CreateCompositionSequence", &CreateCompositionSequence)];
  // Always true; nothing here turns a binding failure into false.
  return true;
}
