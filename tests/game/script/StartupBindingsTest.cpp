#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "Kestrum/Core/ScriptManager.h"
#include "Kestrum/Core/ScriptRegistrars.h"
#include "src/Base/StartupBindings.h"

namespace {

TEST(StartupBindings, FortyTwoPositionsInOrderWithUniqueFunctions) {
  std::set<std::string> functions;
  int expected = 1;
  for (const SStartupBinding* b = StartupBindingsBegin(); b != StartupBindingsEnd(); ++b, ++expected) {
    EXPECT_EQ(b->position, expected);
    EXPECT_TRUE(functions.insert(b->function).second) << b->function;
  }
  EXPECT_EQ(expected, 43);
}

// Runs every written binding against a fresh state: a base class registered
// after a class derived from it would abort here, and a name missing from a
// binding shows up as a missing global.
TEST(StartupBindings, WrittenBindingsPublishTheirGlobals) {
  Kestrum::CScriptManager::DestroyInstance();
  ScriptRegistrars::DestroyInstance();
  RegisterStartupBindings();
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();

  for (const SStartupBinding* b = StartupBindingsBegin(); b != StartupBindingsEnd(); ++b) {
    if (b->bind == nullptr) continue;
    std::istringstream names(b->globals);
    for (std::string name; names >> name;) {
      lua_getglobal(L, name.c_str());
      EXPECT_FALSE(lua_isnil(L, -1)) << "#" << b->position << " " << b->function << ": " << name;
      lua_pop(L, 1);
    }
  }
  EXPECT_EQ(lua_gettop(L), 0);

  RegisterStartupBindings();  // refused, binding by binding
  EXPECT_FALSE(ScriptRegistrars::Instance().HasPending());
  Kestrum::CScriptManager::DestroyInstance();
  ScriptRegistrars::DestroyInstance();
}

}  // namespace
