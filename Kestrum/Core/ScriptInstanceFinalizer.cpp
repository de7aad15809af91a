#include "Kestrum/Core/ScriptInstanceFinalizer.h"

#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/object_rep.hpp>

#include "Kestrum/Core/WrappedFinalizer.h"

namespace Kestrum {

namespace {

// In place of luabind's finalizer of objects (the first upvalue).
int FinalizeObject(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushvalue(L, 1);
  if (lua_pcall(L, 1, 0, 0) == LUA_OK) return 0;
  // Only __finalize can fail, and it runs before the object ends: end it,
  // and leave the userdata with no methods, as luabind does.
  static_cast<luabind::detail::object_rep*>(lua_touserdata(L, 1))->~object_rep();
  lua_pushnil(L);
  lua_setmetatable(L, 1);
  return lua_error(L);
}

}  // namespace

void EndObjectsWhoseFinalizeFails(lua_State* L) {
  const luabind::detail::class_registry* classes = luabind::detail::class_registry::get_registry(L);
  if (classes == nullptr) return;
  // Every object of every class, bound or script-defined, shares it.
  lua_rawgeti(L, LUA_REGISTRYINDEX, classes->cpp_instance());
  WrapNativeFinalizer(L, &FinalizeObject);
  lua_pop(L, 1);
}

}  // namespace Kestrum
