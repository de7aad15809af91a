#pragma once
// The script objects that the level and the scripted screens make from a
// script class.
#include <string>

#include <luabind/object.hpp>

#include "Kestrum/Core/KeptScriptValue.h"
#include "Kestrum/Core/ScriptManager.h"

namespace level {

// Calls the global of the class name with the arguments. Anything but a
// table or a userdata (a failed call, a class that gives back nil) counts as
// no object, so that every later call on it is skipped.
template <class... Args>
luabind::object MakeScriptObject(const std::string& className, const Args&... args) {
  luabind::object made = Kestrum::CScriptManager::Instance().CallFunctionForResult(className, args...);
  const int type = made.is_valid() ? luabind::type(made) : LUA_TNIL;
  return type == LUA_TTABLE || type == LUA_TUSERDATA ? Kestrum::KeepScriptValue(made) : luabind::object();
}

}  // namespace level
