#pragma once
// A Lua file of the script fuzzer's own that returns a table of functions,
// loaded into the game's state the first time one of them is asked for.
#include <string>

struct lua_State;

namespace script_fuzz {

class ScriptLibrary {
 public:
  // `file`: its path from the source folder.
  explicit ScriptLibrary(std::string file);

  // Pushes the library's function `name`. Only a memory limit the input
  // reached can make the loading fail: the library's functions are then nil,
  // and the steps calling them do nothing.
  void Push(lua_State* L, const char* name);
  // Lets the table go while `L`, the state it was loaded into, lives.
  void Release(lua_State* L);

  ScriptLibrary(const ScriptLibrary&) = delete;
  ScriptLibrary& operator=(const ScriptLibrary&) = delete;

 private:
  std::string mFile;
  int mTable;  // registry reference, made on first use
};

}  // namespace script_fuzz
