#include "Kestrum/Core/ScriptChunkLoaders.h"

#include <cstring>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

namespace Kestrum {

namespace {

// Calls the loader in the first upvalue with the arguments, in text mode:
// a mode a script gives may narrow the loader further, never open it to
// binary. A chunk refused for being binary says the mode is 't', whatever
// the script asked; a mode that allows no text ("b") refuses a text chunk as
// Lua would, naming that mode. The arguments were checked by the caller.
int CallLoaderInTextMode(lua_State* L, int modeAt) {
  if (lua_gettop(L) < modeAt) lua_settop(L, modeAt);
  const char* given = lua_tostring(L, modeAt);
  const bool textAllowed = given == nullptr || std::strchr(given, 't') != nullptr;
  const bool binaryOnly = !textAllowed && std::strchr(given, 'b') != nullptr;
  // The mode the script gave stays below the call, for the refusal.
  lua_pushvalue(L, modeAt);
  lua_insert(L, 1);
  if (textAllowed || binaryOnly) {
    lua_pushstring(L, kTextChunksOnly);
    lua_replace(L, modeAt + 1);
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 2);
  lua_call(L, lua_gettop(L) - 2, LUA_MULTRET);
  if (binaryOnly && lua_isfunction(L, 2)) {
    lua_pushnil(L);
    lua_pushfstring(L, "attempt to load a text chunk (mode is '%s')", lua_tostring(L, 1));
    return 2;
  }
  return lua_gettop(L) - 1;
}

// The loaders check their arguments as Lua's own do, in the same order, so
// that an error names the function the script called: called from here, the
// loader itself could not tell its name.
//
// load(chunk [, chunkname [, mode [, env]]]), and loadstring.
int LoadText(lua_State* L) {
  luaL_optstring(L, 3, nullptr);
  luaL_optstring(L, 2, nullptr);
  if (!lua_isstring(L, 1)) luaL_checktype(L, 1, LUA_TFUNCTION);
  return CallLoaderInTextMode(L, 3);
}

// loadfile([filename [, mode [, env]]])
int LoadTextFile(lua_State* L) {
  luaL_optstring(L, 1, nullptr);
  luaL_optstring(L, 2, nullptr);
  return CallLoaderInTextMode(L, 2);
}

void WrapLoader(lua_State* L, const char* name, lua_CFunction wrapper) {
  lua_getglobal(L, name);
  if (!lua_iscfunction(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  lua_pushcclosure(L, wrapper, 1);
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
  WrapLoader(L, "load", &LoadText);
  WrapLoader(L, "loadstring", &LoadText);
  WrapLoader(L, "loadfile", &LoadTextFile);
  lua_pushcfunction(L, &DoTextFile);
  lua_setglobal(L, "dofile");
  ReplaceModuleSearcher(L);
}

}  // namespace Kestrum
