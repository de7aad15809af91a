#include "Kestrum/Core/ScriptReference.h"

#include <luabind/exception_handler.hpp>

extern "C" {
#include <lauxlib.h>
}

namespace Kestrum {

namespace {

// The message with the position of the script line that made the call, as
// Lua's own errors have. A field of an object is read or written from
// luabind's own functions, so the nearest script frame is looked for.
template <class Error>
void PushScriptErrorMessage(lua_State* L, const Error& error) {
  lua_Debug frame;
  int level = 1;
  while (lua_getstack(L, level, &frame) && lua_getinfo(L, "l", &frame) && frame.currentline <= 0) ++level;
  luaL_where(L, level);
  lua_pushstring(L, error.what());
  lua_concat(L, 2);
}

}  // namespace

void RegisterDeletedObjectErrors() {
  static const bool registered =
      (luabind::register_exception_handler<DeletedObjectError>(&PushScriptErrorMessage<DeletedObjectError>),
       luabind::register_exception_handler<ScriptsClosingError>(&PushScriptErrorMessage<ScriptsClosingError>), true);
  (void)registered;
}

namespace script_ref {

void CheckNotDeleted(lua_State* L, int index) {
  using luabind::detail::registered_class;
  const luabind::detail::object_rep* value = luabind::detail::get_instance(L, index);
  if (!value) return;
  const std::pair<void*, int> reference = value->get_instance(registered_class<ScriptRefBase>::id);
  if (reference.second < 0 || !reference.first) return;
  if (!static_cast<const ScriptRefBase*>(reference.first)->IsAlive()) throw DeletedObjectError();
}

}  // namespace script_ref
}  // namespace Kestrum
