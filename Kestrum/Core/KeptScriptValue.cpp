#include "Kestrum/Core/KeptScriptValue.h"

#include <luabind/get_main_thread.hpp>

namespace Kestrum {

luabind::object KeepScriptValue(const luabind::object& value) {
  if (!value.is_valid()) return luabind::object();
  lua_State* main = luabind::get_main_thread(value.interpreter());
  if (main == value.interpreter()) return value;
  // The registry is shared by every thread of the state.
  value.push(main);
  luabind::object kept(luabind::from_stack(main, -1));
  lua_pop(main, 1);
  return kept;
}

}  // namespace Kestrum
