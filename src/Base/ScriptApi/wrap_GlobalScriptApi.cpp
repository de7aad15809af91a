// The global script API: the small value and list classes, the particle
// system, the sprite entity, the engine object, the game manager and the
// global functions of sound, input, focus, resources, texts, files, logging
// and random numbers. A call with
// arguments of the wrong type or count finds no matching overload and is
// reported as a script error; a list index outside the list is one too.
#include <stdexcept>
#include <string>
#include <vector>

#include <luabind/return_reference_to_policy.hpp>

#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Core/ScriptUtils.h"
#include "ZOLTFramework/CAnimationEffector.h"
#include "Kestrum/Engine/CAnimation.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/CSpriteEntity.h"
#include "hge/hgeAnimation.h"
#include "hge/hgeParticleSystem.h"
#include "hge/hgeRect.h"
#include "hge/hgeVector.h"
#include "src/Base/GameManager/CGameManager.h"
#include "src/Base/GameManager/GameManagerScripts.h"
#include "src/Base/ScriptApi/GlobalScriptApi.h"

namespace {

using Text = const std::string&;
using StringList = std::vector<std::string>;
using ToolList = std::vector<Kestrum::SToolInfo>;

// Valid indexes run from 0 to size minus one, so scripts count from zero here, not from one as in
// Lua tables, and an empty list rejects every index. Index 3 on a list of three throws "get: index
// 3 outside a list of 3".
template <class List>
void CheckIndex(const List& list, int index, const char* operation) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) {
    throw std::out_of_range(std::string(operation) + ": index " + std::to_string(index) + " outside a list of " +
                            std::to_string(list.size()));
  }
}

// The element comes back by value, so a script that changes the result, such as a ToolInfo field,
// changes a copy and not the list.
template <class List>
typename List::value_type ListGet(const List& list, int index) {
  CheckIndex(list, index, "get");
  return list[static_cast<size_t>(index)];
}

// Together with get, this is all a script can do to vector_players and vector_tool_info; only
// vector_string is given ways to change its list.
template <class List>
int ListSize(const List& list) {
  return static_cast<int>(list.size());
}

void StringListPushBack(StringList& list, Text text) { list.push_back(text); }

// Later entries move down one place: erasing index 1 from {"a", "b", "c"} leaves {"a", "c"}, and
// what was index 2 is now 1.
void StringListErase(StringList& list, int index) {
  CheckIndex(list, index, "erase");
  list.erase(list.begin() + index);
}

void StringListClear(StringList& list) { list.clear(); }

// Two wrappers around the one Angle member give scripts two overloads told apart by argument
// count: v:Angle() calls Angle with no argument, v:Angle(other) passes the other vector's address.
float VectorDirection(const hgeVector& v) { return v.Angle(); }
float VectorAngleTo(const hgeVector& v, const hgeVector& other) { return v.Angle(&other); }
// Rotate changes v in place and hands back the reference it returns, so rotations can be chained
// on the same vector.
hgeVector& VectorRotate(hgeVector& v, float angle) { return v.Rotate(angle); }

// Asks before taking the instance, so a script that runs before the game manager exists gets nil.
CGameManager* GetGameManager() {
  return Kestrum::CSingleton<CGameManager>::HasInstance() ? &Kestrum::CSingleton<CGameManager>::Instance() : nullptr;
}

// The classes are joined into one scope with luabind's comma operator. SpriteEntity names CEntity
// as its base, which BindEntity publishes at position 4 of the start-up list, well ahead of this
// binding's 38. The two Stop entries are told apart by the arguments the script passes.
luabind::scope SmallClasses() {
  using luabind::class_;
  using luabind::constructor;
  using luabind::self;
  // Vector's * and / take the number on the right only: v * 2 matches, 2 * v finds no overload.
  // SetCursor and GetCursor take the engine as first argument, so scripts call
  // engine:SetCursor(name), as on a GameApp, whose class names Engine as its base.
  return class_<Kestrum::SToolInfo>("ToolInfo")
             .def_readwrite("toolWindowPath", &Kestrum::SToolInfo::toolWindowPath)
             .def_readwrite("toolInvPath", &Kestrum::SToolInfo::toolInvPath)
             .def_readwrite("toolName", &Kestrum::SToolInfo::toolName),
         class_<hgeParticleSystemInfo>("hgeParticleSystemInfo")
             .def_readwrite("fDirection", &hgeParticleSystemInfo::fDirection),
         class_<hgeParticleSystem>("hgeParticleSystem")
             .def("Fire", &hgeParticleSystem::Fire)
             .def("Stop", &script_api::StopParticleSystem)
             .def("Stop", &hgeParticleSystem::Stop)
             .def_readwrite("info", &hgeParticleSystem::info),
         // Declared so that scripts can hold such entities; no names of its own.
         class_<ZOLTFramework::CSpriteEntity, ZOLTFramework::CEntity>("SpriteEntity"),
         class_<hgeRect>("Rect")
             .def(constructor<>())
             .def(constructor<float, float, float, float>())
             .def_readwrite("x1", &hgeRect::x1)
             .def_readwrite("y1", &hgeRect::y1)
             .def_readwrite("x2", &hgeRect::x2)
             .def_readwrite("y2", &hgeRect::y2),
         class_<hgeVector>("Vector")
             .def(constructor<>())
             .def(constructor<float, float>())
             .def_readwrite("x", &hgeVector::x)
             .def_readwrite("y", &hgeVector::y)
             .def("Length", &hgeVector::Length)
             // The vector itself comes back, so it lives as long as the result.
             .def("Rotate", &VectorRotate, luabind::return_reference_to(_1))
             .def("Angle", &VectorDirection)
             .def("Angle", &VectorAngleTo)
             .def(-self)
             .def(self + self)
             .def(self - self)
             .def(self / float())
             .def(self * float())
             .def(self == self),
         class_<ZOLTFramework::CEngine>("Engine")
             .def("SetCursor", &script_api::SetCursor)
             .def("GetCursor", &script_api::GetCursor),
         class_<CGameManager::PlayerList>("vector_players")
             .def("get", &ListGet<CGameManager::PlayerList>)
             .def("size", &ListSize<CGameManager::PlayerList>),
         class_<ToolList>("vector_tool_info")
             .def("get", &ListGet<ToolList>)
             .def("size", &ListSize<ToolList>),
         class_<StringList>("vector_string")
             .def("push_back", &StringListPushBack)
             .def("get", &ListGet<StringList>)
             .def("size", &ListSize<StringList>)
             .def("erase", &StringListErase)
             .def("clear", &StringListClear);
}

// ParseToolsDirectory is overloaded in C++, so each def casts to one function type to pick it;
// scripts then choose by passing one text or three. MakePositionKeysBySpline is bound only for
// animation effectors with hgeVector points.
luabind::scope FileFunctions() {
  using luabind::def;
  return def("IsDirectory", &Kestrum::IsDirectory),
         def("IsFileExists", &Kestrum::IsFileExists),
         def("ParseDirectory", &Kestrum::ParseDirectory),
         def("ParseDirectoryEx", &Kestrum::ParseDirectoryEx),
         def("ExtractFilePath", &Kestrum::ExtractFilePath),
         def("ExtractFileName", &Kestrum::ExtractFileName),
         def("ExtractFileExtention", &Kestrum::ExtractFileExtention),
         def("ParseToolsDirectory", static_cast<ToolList (*)(Text)>(&Kestrum::ParseToolsDirectory)),
         def("ParseToolsDirectory", static_cast<ToolList (*)(Text, Text, Text)>(&Kestrum::ParseToolsDirectory)),
         def("ExplodeString", &Kestrum::ExplodeString),
         def("ParseCardsDirectory", &script_api::ParseCardsDirectory),
         def("MakePositionKeysBySpline",
             &Kestrum::MakePositionKeysBySpline<ZOLTFramework::CAnimationEffector, hgeVector>);
}

// PlayMusic has three overloads chosen by argument count: PlayMusic("theme", true) only plays,
// PlayMusic("theme", true, "OnThemeEnd") also calls the global OnThemeEnd when the track ends, and
// a fourth argument, an object, makes the third a method name called on it.
luabind::scope SoundFunctions() {
  using luabind::def;
  using namespace script_api;
  return def("LoadSound", &LoadSound),
         def("LoadMusic", &LoadMusic),
         def("LoadAmbientSound", &LoadAmbientSound),
         def("IsAmbientSoundLoaded", &IsAmbientSoundLoaded),
         def("PlaySound", &PlaySound),
         def("PlayMusic", &PlayMusic),
         def("PlayMusic", &PlayMusicThenCall),
         def("PlayMusic", &PlayMusicThenCallMethod),
         def("StopMusic", &StopMusic),
         def("PlayAmbientSound", &PlayAmbientSound),
         def("StopAmbientSound", &StopAmbientSound),
         def("GetCurrentMusicTrackName", &GetCurrentMusicTrackName),
         def("GetCurrentAmbientSoundTrackName", &GetCurrentAmbientSoundTrackName);
}

// SetFocusTo and ReleaseFocus do nothing for a nil entity or when no engine exists; GetGameManager
// here is the checked one above.
luabind::scope OtherFunctions() {
  using luabind::def;
  using namespace script_api;
  return def("Input_KeyDown", &Input_KeyDown),
         def("Input_GetKey", &Input_GetKey),
         def("Input_GetKeyState", &Input_GetKeyState),
         def("GetMousePos", &GetMousePos),
         def("SetFocusTo", &SetFocusTo),
         def("ReleaseFocus", &ReleaseFocus),
         def("GetAnimation", &GetAnimation),
         def("CreateAnimation", &CreateAnimation),
         def("PreCacheTexture", &PreCacheTexture),
         def("PreCacheDirectory", &PreCacheDirectory),
         def("SetStringTable", &SetStringTable),
         def("GetString", &GetString),
         def("GetGameManager", &GetGameManager),
         def("GetEngine", &script_api::GetEngine),
         def("Log", &Log),
         def("LogInt", &LogInt),
         def("LogFloat", &LogFloat),
         def("GetRandomFloat", &GetRandomFloat),
         def("IsDebugMode", &IsDebugMode),
         def("IsBuildForCustomerMode", &IsBuildForCustomerMode);
}

}  // namespace

// Queued from position 38 of the start-up list; it always answers true.
bool BindGlobalScriptApi() {
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // A module with no name puts every name straight into the script's globals, the ones position
  // 38's globals column lists.
  luabind::module(L)[SmallClasses(), GameManagerScriptClass(), FileFunctions(), SoundFunctions(),
                     OtherFunctions()];
  // The delayed-call function Timer takes the global name over from the timer
  // class, so it goes in last and on its own.
  luabind::module(L)[DelayedCallScriptFunctions()];
  return true;
}
