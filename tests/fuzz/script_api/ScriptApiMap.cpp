/*
 * Builds the map of the script API by comparing the game's global table with that of a bare Lua
 * state holding only the standard libraries, then sorting what remains into constructors, C
 * functions (also one level inside global tables) and bound instances. Class members are not read
 * up front: Learn asks luabind for the class information of an instance on the stack and caches
 * the result by class name, and Describe reports classes not yet met as such. Lists are sorted and
 * deduplicated, so picks made by index land on the same names for the same state.
 */
#include "tests/fuzz/script_api/ScriptApiMap.h"

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

#include <lua.hpp>
#include <luabind/class_info.hpp>
#include <luabind/detail/object_rep.hpp>

namespace script_fuzz {
namespace {

// The string keys of the table on top of the stack, with whether each value
// is a function.
std::map<std::string, bool> Keys(lua_State* L) {
  std::map<std::string, bool> keys;
  lua_pushnil(L);
  // lua_next needs the table at -2 once the nil key is pushed; each value is popped and its key
  // left for the next round.
  while (lua_next(L, -2) != 0) {
    if (lua_type(L, -2) == LUA_TSTRING) keys[lua_tostring(L, -2)] = lua_isfunction(L, -1) != 0;
    lua_pop(L, 1);
  }
  return keys;
}

// What a bare state with the standard libraries holds: not the game's API.
std::set<std::string> StandardGlobals() {
  // A throwaway state: only its global names are needed, and it is closed before returning.
  lua_State* bare = luaL_newstate();
  luaL_openlibs(bare);
  lua_pushglobaltable(bare);
  std::set<std::string> names;
  for (const auto& [name, isFunction] : Keys(bare)) names.insert(name);
  lua_close(bare);
  return names;
}

bool IsStructural(const std::string& method) {
  // A case-insensitive search anywhere in the name, so both DetachFrom and setParent match.
  static const std::regex pattern("Destroy|Delete|Remove|Release|Detach|Attach|Parent|Child|Clear|Kill|Free|Stop",
                                  std::regex::icase);
  return std::regex_search(method, pattern);
}

// The member names of a class information table: its keys, or its values
// when it is a list.
void Names(const luabind::object& table, std::vector<std::string>& into) {
  if (luabind::type(table) != LUA_TTABLE) return;
  // A table keyed by name gives its keys, a list gives its string values, and other entries are
  // skipped.
  for (luabind::iterator i(table), end; i != end; ++i) {
    const luabind::object key = i.key();
    if (luabind::type(key) == LUA_TSTRING) {
      into.push_back(luabind::object_cast<std::string>(key));
    } else if (luabind::type(*i) == LUA_TSTRING) {
      into.push_back(luabind::object_cast<std::string>(*i));
    }
  }
}

void SortUnique(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
}

}  // namespace

bool IsExcludedFunction(const std::string& name) {
  (void)name;
  return false;
}

const ScriptClass& ScriptApiMap::Learn(lua_State* L, int index) {
  const luabind::class_info info = luabind::get_class_info(luabind::argument(luabind::from_stack(L, index)));
  // operator[] makes an empty entry on first use; the empty name marks it as not yet filled, as do
  // the entries DiscoverScriptApi makes for constructors.
  ScriptClass& cls = classes[info.name];
  if (cls.name.empty()) {
    cls.name = info.name;
    Names(info.methods, cls.methods);
    Names(info.attributes, cls.properties);
    std::vector<std::string> methods;
    for (const std::string& method : cls.methods) {
      // Names starting with two underscores are dropped, so a method pick never lands on them.
      if (method.rfind("__", 0) != 0) methods.push_back(method);
    }
    cls.methods = methods;
    SortUnique(cls.methods);
    SortUnique(cls.properties);
    for (const std::string& method : cls.methods) {
      if (IsStructural(method)) cls.structural.push_back(method);
    }
  }
  return cls;
}

namespace {

// The names of every class luabind registered.
std::set<std::string> ClassNames(lua_State* L) {
  std::set<std::string> names;
  luabind::object list = luabind::get_class_names(L);
  for (luabind::iterator i(list), end; i != end; ++i) {
    if (luabind::type(*i) == LUA_TSTRING) names.insert(luabind::object_cast<std::string>(*i));
  }
  return names;
}

}  // namespace

ScriptApiMap DiscoverScriptApi(lua_State* L) {
  ScriptApiMap map;
  const std::set<std::string> standard = StandardGlobals();
  const std::set<std::string> classNames = ClassNames(L);
  lua_pushglobaltable(L);
  const int globals = lua_gettop(L);
  for (const auto& [name, isFunction] : Keys(L)) {
    // Standard names are skipped even when the game has replaced them.
    if (standard.count(name) != 0) continue;
    lua_getfield(L, globals, name.c_str());
    // A registered class name bound to userdata is the class itself: a callable constructor, given
    // an empty class entry.
    if (classNames.count(name) != 0 && lua_type(L, -1) == LUA_TUSERDATA) {
      // The class itself: its constructor.
      map.classes[name];
      map.functions.push_back(name);
    } else if (lua_iscfunction(L, -1)) {
      map.functions.push_back(name);
    } else if (lua_type(L, -1) == LUA_TUSERDATA && luabind::detail::get_instance(L, -1) != nullptr) {
      map.objects.push_back(name);
    } else if (lua_istable(L, -1) && name != "_G") {
      // Keys reads the table at -1, the value just fetched.
      for (const auto& [member, memberIsFunction] : Keys(L)) {
        lua_getfield(L, -1, member.c_str());
        if (lua_iscfunction(L, -1)) map.functions.push_back(name + "." + member);
        lua_pop(L, 1);
      }
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  // IsExcludedFunction returns false for every name, so nothing is removed here.
  map.functions.erase(std::remove_if(map.functions.begin(), map.functions.end(), IsExcludedFunction),
                      map.functions.end());
  SortUnique(map.functions);
  SortUnique(map.objects);
  return map;
}

std::string ScriptApiMap::Describe() const {
  std::ostringstream out;
  for (const auto& [name, cls] : classes) {
    // Classes never met still appear, without members.
    if (cls.name.empty()) {
      out << "class " << name << ": no instance met\n";
      continue;
    }
    out << "class " << name << ": " << cls.methods.size() << " methods, " << cls.properties.size()
        << " properties, " << cls.structural.size() << " structural\n";
    for (const std::string& m : cls.methods) out << "  " << m << "\n";
    for (const std::string& p : cls.properties) out << "  ." << p << "\n";
  }
  for (const std::string& f : functions) out << "function " << f << "\n";
  for (const std::string& o : objects) out << "object " << o << "\n";
  return out.str();
}

}  // namespace script_fuzz
