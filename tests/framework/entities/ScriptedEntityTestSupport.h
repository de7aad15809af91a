#pragma once
// Entity tests driven from scripts: the engine seam of EntityTest with a
// fresh script host whose bindings the test queues, and the script errors
// and warnings of the game log. As in the game, the first script error makes
// the developer console, which the scripts know.
#include <string>
#include <vector>

#include <luabind/luabind.hpp>

#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Core/ScriptRegistrars.h"
#include "tests/framework/entities/EntityTestSupport.h"

bool BindConsole();

namespace entity_test {

class ScriptedEntityTest : public EntityTest {
 protected:
  void SetUp() override {
    Kestrum::CScriptManager::DestroyInstance();
    ScriptRegistrars::DestroyInstance();
    EntityTest::SetUp();
    Bind(&BindConsole);
    Run("function RegisterConsoleCommands() end");
  }
  void TearDown() override {
    Kestrum::CScriptManager::DestroyInstance();
    ScriptRegistrars::DestroyInstance();
  }

  void Bind(ScriptRegistrars::Binding binding) { ScriptRegistrars::Instance().Add(binding); }
  void Run(const std::string& code) { Kestrum::CScriptManager::Instance().DoString(code); }
  lua_State* State() { return Kestrum::CScriptManager::Instance().GetState(); }

  std::string GlobalText(const char* name) {
    lua_State* L = State();
    lua_getglobal(L, name);
    const char* text = lua_tostring(L, -1);
    std::string result = text ? text : "";
    lua_pop(L, 1);
    return result;
  }
  template <class T>
  void SetGlobal(const char* name, T value) {
    luabind::globals(State())[name] = value;
  }

  std::vector<std::string> ErrorRows() const { return Rows("color=\"red\">Error"); }
};

}  // namespace entity_test
