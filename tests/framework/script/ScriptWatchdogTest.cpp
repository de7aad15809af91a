// Calls the time budget's hook cannot stop: one native function that runs on
// (a pattern match that backtracks) and finalizers, where Lua runs no hooks.
// The watchdog ends the process with status 1 and an Error row naming the
// call; a call the hook can stop is left to the hook.
#include <signal.h>
#include <unistd.h>

#include <string>

#include "Kestrum/Core/ScriptLimits.h"
#include "Kestrum/Core/ScriptWatchdog.h"
#include "port/os/Termination.h"
#include "tests/framework/script/ScriptTestSupport.h"

namespace script_test {
namespace {

using Kestrum::CScriptManager;
using Kestrum::ScriptLimits;
using Kestrum::ScriptWatchdog;

int AskToEndTheGame(lua_State*) {
  port::os::RequestTermination(SIGTERM);
  return 0;
}

const char kBacktracking[] = "local s = string.rep('a', 40) s:find(string.rep('a-', 12) .. 'b')";
const char kEndlessFinalizer[] = "KEPT = setmetatable({}, { __gc = function() while true do end end })";

struct StuckCall {
  const char* what;
  double budget;  // 0: none
  std::string code;
  bool closeScripts;
  const char* row;
};

class ScriptWatchdogTest : public ScriptHostTest {
 protected:
  void SetUp() override {
    ScriptHostTest::SetUp();
    port::os::ForgetTerminationRequests();
  }
  void TearDown() override {
    ScriptLimits::SetTimeBudget(ScriptLimits::kDefaultTimeBudget);
    ScriptWatchdog::SetGrace(ScriptWatchdog::kDefaultGrace);
    port::os::ForgetTerminationRequests();
    ScriptHostTest::TearDown();
  }

 public:
  // Runs in the child of a death test; returns only when nothing ended it.
  void Run(const StuckCall& call) {
    // Only a guard against a hang: the signal fails the case.
    alarm(120);
    lua_register(State(), "RequestEnd", &AskToEndTheGame);
    ScriptLimits::SetTimeBudget(call.budget);
    ScriptWatchdog::SetGrace(0.05);
    ScriptWatchdog watchdog;
    CScriptManager::Instance().DoString(call.code);
    if (call.closeScripts) CScriptManager::DestroyInstance();
  }
};

TEST_F(ScriptWatchdogTest, ACallNoHookCanStopEndsTheProcessWithARowNamingIt) {
  const std::string stuckFinalizer = std::string(kEndlessFinalizer) + " KEPT = nil collectgarbage()";
  const StuckCall calls[] = {
      {"a finalizer that never returns, during a call", 0.05, stuckFinalizer, false,
       "script ran too long and cannot be stopped: KEPT = setmetatable"},
      {"a pattern match that backtracks", 0.05, kBacktracking, false,
       "script ran too long and cannot be stopped: local s = string.rep('a', 40)"},
      {"a finalizer that never returns, as the scripts close", 0.05, kEndlessFinalizer, true,
       "script ran too long and cannot be stopped: the finalizers run as the scripts close"},
      {"a request to end during a match, without a budget", 0.0, std::string("RequestEnd() ") + kBacktracking,
       false, "the game did not end within 0.05 s of the request to end: RequestEnd()"},
      {"a request to end as the scripts close, without a budget", 0.0, std::string("RequestEnd() ") + kEndlessFinalizer,
       true, "of the request to end: the finalizers run as the scripts close runs on"},
  };
  for (const StuckCall& call : calls) {
    SCOPED_TRACE(call.what);
    EXPECT_EXIT(Run(call), ::testing::ExitedWithCode(1), "cannot be stopped|did not end");
    const std::vector<std::string> rows = ErrorRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_NE(rows.back().find(call.row), std::string::npos) << rows.back();
    // The next case's row is not taken for a repeat of this one.
    GameLog::Instance().Info("next case");
  }
}

// The hook ends a loop in Lua long before the watchdog would: a script
// error, and the game goes on.
TEST_F(ScriptWatchdogTest, ALoopTheHookStopsIsAScriptErrorOnly) {
  ScriptLimits::SetTimeBudget(0.05);
  ScriptWatchdog::SetGrace(2.0);
  ScriptWatchdog watchdog;
  CScriptManager::Instance().DoString("function Spin() while true do end end");
  CScriptManager::Instance().CallFunction("Spin");
  const std::vector<std::string> rows = ErrorRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].find("script ran too long: Spin"), std::string::npos) << rows[0];
  CScriptManager::Instance().DoString("afterwards = 'yes'");
  EXPECT_EQ(GlobalText("afterwards"), "yes");
}

}  // namespace
}  // namespace script_test
