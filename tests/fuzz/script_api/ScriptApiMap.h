#pragma once
// The script API as the Lua state shows it once the game has started: every
// class luabind registered, every C function among the globals (and in global
// tables) that a bare Lua state does not have, the class constructors, and the
// globals that hold bound objects. A class's methods and properties
// (inherited ones included) are read from luabind's class information the
// first time an instance of it is met. Nothing is listed by hand, so a binding
// added later is found as it is.
#include <map>
#include <string>
#include <vector>

struct lua_State;

namespace script_fuzz {

struct ScriptClass {
  std::string name;
  std::vector<std::string> methods;
  std::vector<std::string> properties;
  // Methods that change what owns or holds what (destroy, attach, detach,
  // re-parent, remove...): a step of their own makes them more frequent.
  std::vector<std::string> structural;
};

struct ScriptApiMap {
  // By the name the class was registered under; members filled in by Learn.
  std::map<std::string, ScriptClass> classes;
  // "Name" or "Table.Name".
  std::vector<std::string> functions;
  // Globals holding an instance of a bound class (APP, play_field...).
  std::vector<std::string> objects;

  // The class of the bound instance on the stack, its methods and properties
  // read now if this is the first instance of it met.
  const ScriptClass& Learn(lua_State* L, int index);
  // A report of everything found, one line each.
  std::string Describe() const;
};

// Reads the map from a state whose bindings have all run.
ScriptApiMap DiscoverScriptApi(lua_State* L);

// Global functions never called: they end the process or wait for something
// that never comes on a fuzzer's fakes. Empty unless the reason is written.
bool IsExcludedFunction(const std::string& name);

}  // namespace script_fuzz
