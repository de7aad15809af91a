#include "Kestrum/Core/ScriptInstanceFinalizer.h"

#include <algorithm>
#include <vector>

#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/object_rep.hpp>

#include "Kestrum/Core/WrappedFinalizer.h"

namespace Kestrum {

namespace {

// The objects whose finalizer runs now, innermost last.
std::vector<const void*> gEnding;

// In place of luabind's finalizer of objects (the first upvalue). Lua calls
// it once, on a live object; a script that took it through the debug
// library may call it again, from the object's own __finalize too, or on any
// other value: only a live object (an ended one has lost its metatable)
// that is not ending already is ended, anything else is left alone.
int FinalizeObject(lua_State* L) {
  const void* object = luabind::detail::get_instance(L, 1);
  if (object == nullptr || std::find(gEnding.begin(), gEnding.end(), object) != gEnding.end()) return 0;
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushvalue(L, 1);
  gEnding.push_back(object);
  const int status = lua_pcall(L, 1, 0, 0);
  gEnding.pop_back();
  if (status == LUA_OK) return 0;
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
