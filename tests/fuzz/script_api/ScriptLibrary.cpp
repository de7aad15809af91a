/*
 * Loads a Lua file of the fuzzer's own. Its text is read once a process, and the table it returns
 * is kept through a registry reference made on the first Push. Release must run while that state
 * lives, since the reference means nothing in another state.
 */
#include "tests/fuzz/script_api/ScriptLibrary.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include <lua.hpp>

namespace script_fuzz {
namespace {

// Each file is read once a process.
const std::string& Source(const std::string& file) {
  // Keyed by the path relative to FUZZ_SOURCE_DIR; a missing file aborts.
  static std::map<std::string, std::string> sources;
  auto found = sources.find(file);
  if (found != sources.end()) return found->second;
  std::ifstream in(std::string(FUZZ_SOURCE_DIR) + "/" + file, std::ios::binary);
  if (!in) std::abort();
  std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return sources.emplace(file, std::move(source)).first->second;
}

}  // namespace

ScriptLibrary::ScriptLibrary(std::string file) : mFile(std::move(file)), mTable(LUA_NOREF) {}

void ScriptLibrary::Push(lua_State* L, const char* name) {
  if (mTable == LUA_NOREF) {
    const std::string& source = Source(mFile);
    // The '=' prefix makes Lua show the chunk name as given, here the base name alone.
    const std::string chunkName = "=" + mFile.substr(mFile.rfind('/') + 1);
    const int top = lua_gettop(L);
    if (luaL_loadbuffer(L, source.data(), source.size(), chunkName.c_str()) != LUA_OK ||
        lua_pcall(L, 0, 1, 0) != LUA_OK || !lua_istable(L, -1)) {
      lua_settop(L, top);
      lua_pushnil(L);
      return;
    }
    mTable = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, mTable);
  lua_getfield(L, -1, name);
  lua_remove(L, -2);
}

void ScriptLibrary::Release(lua_State* L) {
  luaL_unref(L, LUA_REGISTRYINDEX, mTable);
  mTable = LUA_NOREF;
}

}  // namespace script_fuzz
