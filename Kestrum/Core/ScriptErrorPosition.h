#pragma once
// The message of an error a binding raises, with the position of the script
// line that made the call, as Lua's own errors have. The call may have come
// through luabind's own functions (a field read, a class's call), native
// frames with no line, so the nearest script frame is looked for.
extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace Kestrum {

template <class Error>
void PushScriptErrorMessage(lua_State* L, const Error& error) {
  lua_Debug frame;
  int level = 1;
  while (lua_getstack(L, level, &frame) && lua_getinfo(L, "l", &frame) && frame.currentline <= 0) ++level;
  luaL_where(L, level);
  lua_pushstring(L, error.what());
  lua_concat(L, 2);
}

}  // namespace Kestrum
