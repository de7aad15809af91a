// The game's whole script API driven by random call sequences: every input
// starts the game with its level, runs its steps (see script_api/ScriptSteps.h)
// against the classes, methods, properties and functions read from the Lua
// state, and ends the game as the program does. A script error is expected;
// a sanitizer report, an abort, a hang or a leak is a fault.
//
// SCRIPT_FUZZ_DESCRIBE=1 prints the API found and tries every factory once.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <lua.hpp>
#include <luabind/detail/object_rep.hpp>

#include "tests/fuzz/script_api/ScriptApiMap.h"
#include "tests/fuzz/script_api/ScriptFuzzGame.h"
#include "tests/fuzz/script_api/ScriptSteps.h"

namespace {

using script_fuzz::ScriptApiMap;

// Each factory once, saying what it made.
void DescribeFactories(ScriptApiMap& api) {
  for (size_t i = 0; i < script_fuzz::kFactories.size(); ++i) {
    script_fuzz::ScriptFuzzGame game;
    if (!game.Start()) std::abort();
    lua_State* L = game.State();
    const std::string code = std::string("fuzz_made = ") + script_fuzz::kFactories[i].expression;
    luaL_dostring(L, code.c_str());
    lua_getglobal(L, "fuzz_made");
    const bool made = lua_type(L, -1) == LUA_TUSERDATA && luabind::detail::get_instance(L, -1) != nullptr;
    std::fprintf(stderr, "factory %s: %s\n", script_fuzz::kFactories[i].name,
                 made ? api.Learn(L, -1).name.c_str() : luaL_typename(L, -1));
    lua_pop(L, 1);
    game.Stop();
  }
}

ScriptApiMap& Api() {
  static ScriptApiMap api = [] {
    script_fuzz::ScriptFuzzGame game;
    if (!game.Start()) std::abort();
    ScriptApiMap found = script_fuzz::DiscoverScriptApi(game.State());
    game.Stop();
    if (found.classes.empty() || found.functions.empty()) std::abort();
    return found;
  }();
  static const bool described = [] {
    if (std::getenv("SCRIPT_FUZZ_DESCRIBE") == nullptr) return false;
    DescribeFactories(api);
    std::fputs(api.Describe().c_str(), stderr);
    return true;
  }();
  (void)described;
  return api;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScriptApiMap& api = Api();
  script_fuzz::ScriptFuzzGame game;
  if (!game.Start()) std::abort();
  {
    script_fuzz::ScriptSteps steps(game, api);
    steps.Run(data, size);
    // Callbacks the teardown calls still run their steps, without frames.
    steps.GameEnds();
    game.Stop();
  }
  return 0;
}
