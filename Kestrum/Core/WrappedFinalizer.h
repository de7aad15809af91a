#pragma once
// Puts a native finalizer of our own in place of luabind's, which stays
// reachable as the wrapper's first upvalue.
extern "C" {
#include <lua.h>
}

namespace Kestrum {

// On the metatable on top of the stack, if its __gc is native. The stack is
// left as it was.
inline void WrapNativeFinalizer(lua_State* L, lua_CFunction wrapper) {
  if (!lua_istable(L, -1)) return;
  lua_pushliteral(L, "__gc");
  lua_rawget(L, -2);
  if (!lua_iscfunction(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  lua_pushcclosure(L, wrapper, 1);
  lua_pushliteral(L, "__gc");
  lua_insert(L, -2);
  lua_rawset(L, -3);
}

}  // namespace Kestrum
