#include "Kestrum/Core/ScriptChunkLoaders.h"

#include <algorithm>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

namespace Kestrum {

namespace {

// Calls the loader in the first upvalue with the arguments, its mode
// argument (at the position the second upvalue names) without 'b': a mode
// a script gives may narrow the loader further, never open it to binary.
int LoadWithTextMode(lua_State* L) {
  const int modeAt = static_cast<int>(lua_tointeger(L, lua_upvalueindex(2)));
  if (lua_gettop(L) < modeAt) lua_settop(L, modeAt);
  if (lua_isnil(L, modeAt)) {
    lua_pushstring(L, kTextChunksOnly);
    lua_replace(L, modeAt);
  } else if (lua_type(L, modeAt) == LUA_TSTRING || lua_type(L, modeAt) == LUA_TNUMBER) {
    std::string mode = lua_tostring(L, modeAt);
    mode.erase(std::remove(mode.begin(), mode.end(), 'b'), mode.end());
    lua_pushlstring(L, mode.data(), mode.size());
    lua_replace(L, modeAt);
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

void WrapLoader(lua_State* L, const char* name, int modeAt) {
  lua_getglobal(L, name);
  if (!lua_iscfunction(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  lua_pushinteger(L, modeAt);
  lua_pushcclosure(L, &LoadWithTextMode, 2);
  lua_setglobal(L, name);
}

int DoFileResults(lua_State* L) { return lua_gettop(L) - 1; }

// dofile, as Lua's own, loading text only.
int DoTextFile(lua_State* L) {
  const char* fileName = luaL_optstring(L, 1, nullptr);
  lua_settop(L, 1);
  if (luaL_loadfilex(L, fileName, kTextChunksOnly) != LUA_OK) return lua_error(L);
  lua_callk(L, 0, LUA_MULTRET, 0, &DoFileResults);
  return DoFileResults(L);
}

// The searcher of Lua modules, as Lua's own, loading text only. Upvalues:
// the package table (for its path) and Lua's own package.searchpath.
int SearchTextModule(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  lua_getfield(L, lua_upvalueindex(1), "path");
  if (!lua_isstring(L, -1)) return luaL_error(L, "'package.path' must be a string");
  lua_pushvalue(L, lua_upvalueindex(2));
  lua_pushvalue(L, 1);
  lua_pushvalue(L, -3);
  lua_call(L, 2, 2);
  // Not found: the message naming the files tried.
  if (lua_isnil(L, -2)) return 1;
  lua_pop(L, 1);
  const char* fileName = lua_tostring(L, -1);
  if (luaL_loadfilex(L, fileName, kTextChunksOnly) != LUA_OK) {
    return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, fileName, lua_tostring(L, -1));
  }
  lua_pushstring(L, fileName);
  return 2;
}

// Lua's searcher of Lua modules is the second of package.searchers
// (package.loaders is the same table).
void ReplaceModuleSearcher(lua_State* L) {
  lua_getglobal(L, LUA_LOADLIBNAME);
  const int package = lua_gettop(L);
  if (lua_istable(L, package)) {
    lua_getfield(L, package, "searchers");
    lua_getfield(L, package, "searchpath");
    if (lua_istable(L, -2) && lua_iscfunction(L, -1)) {
      lua_pushvalue(L, package);
      lua_insert(L, -2);
      lua_pushcclosure(L, &SearchTextModule, 2);
      lua_rawseti(L, -2, 2);
    }
  }
  lua_settop(L, package - 1);
}

}  // namespace

void LoadTextChunksOnly(lua_State* L) {
  WrapLoader(L, "load", 3);
  WrapLoader(L, "loadstring", 3);
  WrapLoader(L, "loadfile", 2);
  lua_pushcfunction(L, &DoTextFile);
  lua_setglobal(L, "dofile");
  ReplaceModuleSearcher(L);
}

}  // namespace Kestrum
