#include "Kestrum/Core/ScriptClosing.h"

#include <cstring>

#include <new>
#include <stdexcept>

#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/inheritance.hpp>
#include <luabind/exception_handler.hpp>
#include <luabind/make_function.hpp>

#include "Kestrum/Core/ScriptErrorPosition.h"
#include "Kestrum/Core/ScriptLimits.h"
#include "Kestrum/Core/WrappedFinalizer.h"
#include "hge/LifeTracked.h"

namespace Kestrum {
namespace ScriptClosing {

namespace {

// Registry keys: the object finalized last, and the queue of put-off
// finalizers (pairs of finalizer and object), there only while the host
// closes.
char gLastFinalizedKey;
char gPutOffKey;

// The finalizer of the object finalized last: runs the put-off finalizers,
// in the order the close called them. Anything finalized after this (only
// if a script freed the object early) is finalized at once again.
int RunPutOffFinalizers(lua_State* L) {
  lua_rawgetp(L, LUA_REGISTRYINDEX, &gPutOffKey);
  if (!lua_istable(L, -1)) return 0;
  const int queue = lua_gettop(L);
  lua_pushnil(L);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &gPutOffKey);
  const int length = static_cast<int>(lua_rawlen(L, queue));
  for (int i = 1; i < length; i += 2) {
    lua_rawgeti(L, queue, i);
    lua_rawgeti(L, queue, i + 1);
    if (lua_pcall(L, 1, 0, 0) != LUA_OK) lua_pop(L, 1);
  }
  return 0;
}

// In place of one of luabind's finalizers (its first upvalue) while the
// host closes.
int PutOffFinalizer(lua_State* L) {
  lua_rawgetp(L, LUA_REGISTRYINDEX, &gPutOffKey);
  lua_pushvalue(L, lua_upvalueindex(1));
  if (!lua_istable(L, -2)) {
    lua_pushvalue(L, 1);
    lua_call(L, 1, 0);
    return 0;
  }
  // A memory error here would lose the object's finalizer, and a script's
  // finalizer may have filled the heap up to the scripts' limit: queueing
  // is not the scripts' memory.
  ScriptLimits::Pause unlimited;
  const int length = static_cast<int>(lua_rawlen(L, -2));
  lua_rawseti(L, -2, length + 1);
  lua_pushvalue(L, 1);
  lua_rawseti(L, -2, length + 2);
  return 0;
}

// luabind keeps the metatable of its function objects under a key of its
// own: a new function's first upvalue shows it.
void PushFunctionObjectMetatable(lua_State* L) {
  const luabind::object probe = luabind::make_function(L, +[] {});
  const int top = lua_gettop(L);
  probe.push(L);
  if (lua_getupvalue(L, top + 1, 1) == nullptr || !lua_getmetatable(L, -1)) lua_pushnil(L);
  lua_replace(L, top + 1);
  lua_settop(L, top + 1);
}

// Calls the original function (the first upvalue) with the arguments.
int CallOriginal(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// luabind keeps the state a class was defined on in the class, and uses it
// when the class ends: a coroutine's state would be long gone by then. A
// class is defined on the main thread, whichever thread asks.
int DefineClass(lua_State* L) {
  if (ScriptsClosing()) {
    PushScriptErrorMessage(L, ScriptsClosingError());
    return lua_error(L);
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
  lua_State* main = lua_tothread(L, -1);
  lua_pop(L, 1);
  if (main == nullptr || main == L) return CallOriginal(L);
  const int argCount = lua_gettop(L);
  if (!lua_checkstack(main, argCount + 1)) return luaL_error(L, "class: the main thread's stack is full");
  const int base = lua_gettop(main);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_xmove(L, main, argCount + 1);
  const int status = lua_pcall(main, argCount, LUA_MULTRET, 0);
  const int resultCount = lua_gettop(main) - base;
  if (!lua_checkstack(L, resultCount)) {
    lua_settop(main, base);
    return luaL_error(L, "class: the thread's stack is full");
  }
  lua_xmove(main, L, resultCount);
  if (status != LUA_OK) return lua_error(L);
  return resultCount;
}

// A collection, or a collector that runs, while the close runs its
// finalizers would finalize something made meanwhile after the last
// finalizer. Only the questions are answered then. The arguments are
// checked as Lua's own collectgarbage checks them, so that an error names
// it: called from here, it could not tell its name.
int CollectGarbage(lua_State* L) {
  static const char* const kOptions[] = {"stop",     "restart",     "collect",      "count",
                                         "step",     "setpause",    "setstepmul",   "setmajorinc",
                                         "isrunning", "generational", "incremental", nullptr};
  const int option = luaL_checkoption(L, 1, "collect", kOptions);
  luaL_optinteger(L, 2, 0);
  if (ScriptsClosing()) {
    if (std::strcmp(kOptions[option], "count") != 0 && std::strcmp(kOptions[option], "isrunning") != 0) {
      lua_pushinteger(L, 0);
      return 1;
    }
  }
  return CallOriginal(L);
}

// luabind's own error when it finds no class for a value it hands to the
// scripts, which during the close is the empty class map's doing: the
// scripts are closing, as every other call of a finalizer then says. Any
// other error goes on to the handlers and luabind as it came.
void RefuseValuesAsTheScriptsClose(lua_State* L, const std::runtime_error& error) {
  if (!ScriptsClosing() || std::strcmp(error.what(), "Trying to use unregistered class") != 0) throw;
  PushScriptErrorMessage(L, ScriptsClosingError());
}

void WrapGlobal(lua_State* L, const char* name, lua_CFunction wrapper) {
  lua_getglobal(L, name);
  if (!lua_iscfunction(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  lua_pushcclosure(L, wrapper, 1);
  lua_setglobal(L, name);
}

void PutOffLuabindFinalizers(lua_State* L) {
  // A script that reached the registry may have freed the object finalized
  // last: then nothing would run the queue, and the close goes as Lua has it.
  lua_rawgetp(L, LUA_REGISTRYINDEX, &gLastFinalizedKey);
  const bool lastIsThere = lua_isuserdata(L, -1);
  lua_pop(L, 1);
  if (!lastIsThere) return;
  lua_newtable(L);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &gPutOffKey);

  // Function objects share one metatable; classes have one for those bound
  // from C++ and one for those the scripts define.
  PushFunctionObjectMetatable(L);
  WrapNativeFinalizer(L, &PutOffFinalizer);
  lua_pop(L, 1);
  const luabind::detail::class_registry* classes = luabind::detail::class_registry::get_registry(L);
  if (classes == nullptr) return;
  for (const int metatable : {classes->cpp_class(), classes->lua_class()}) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, metatable);
    WrapNativeFinalizer(L, &PutOffFinalizer);
    lua_pop(L, 1);
  }
}

}  // namespace

void PlaceLastFinalizer(lua_State* L) {
  lua_newuserdata(L, 1);
  lua_createtable(L, 0, 2);
  lua_pushcfunction(L, &RunPutOffFinalizers);
  lua_setfield(L, -2, "__gc");
  // Out of the scripts' reach through getmetatable and setmetatable.
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_setmetatable(L, -2);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &gLastFinalizedKey);
}

void GuardScriptFunctions(lua_State* L) {
  static const bool registered =
      (luabind::register_exception_handler<std::runtime_error>(&RefuseValuesAsTheScriptsClose), true);
  (void)registered;
  WrapGlobal(L, "class", &DefineClass);
  WrapGlobal(L, "collectgarbage", &CollectGarbage);
}

void PrepareForClose(lua_State* L) {
  // The engine's own few allocations, outside any protected call: the
  // scripts may have filled their heap up to its limit.
  ScriptLimits::Pause unlimited;
  PutOffLuabindFinalizers(L);
  // luabind finds the class of every object it hands to Lua in this map;
  // with an empty one in its place, handing one over is an error before
  // anything is made. The empty map holds no memory to free.
  new (lua_newuserdata(L, sizeof(luabind::detail::class_map))) luabind::detail::class_map();
  lua_rawsetp(L, LUA_REGISTRYINDEX, &luabind::detail::class_map_tag);
}

}  // namespace ScriptClosing
}  // namespace Kestrum
