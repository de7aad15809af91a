// Calls the time budget's hook cannot stop: one native function that runs on
// (a pattern match that backtracks) and finalizers, where Lua runs no hooks;
// and a game whose end runs on in short calls. The watchdog ends the process
// with status 1 and an Error row naming the call; a call the hook can stop
// is left to the hook, even one that spends its time in slow native calls.
// The time a call waits for the player's answer to a box counts for
// neither, but for a request to end; the time its saves take on the disk
// counts for both.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "Kestrum/Core/ScriptLimits.h"
#include "Kestrum/Core/ScriptWatchdog.h"
#include "Kestrum/Core/XMLDocument.h"
#include "platform/SaveProblemNotice.h"
#include "port/os/AtomicFile.h"
#include "port/os/MessageBox.h"
#include "port/os/Termination.h"
#include "port/testing/ScopedServices.h"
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

int BeginTheGamesEnd(lua_State*) {
  ScriptWatchdog::EndBegins();
  return 0;
}

int BeginTheGamesLoop(lua_State*) {
  ScriptWatchdog::GameRuns();
  return 0;
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// A box the player answers after `seconds`. A box that opens another opens
// it first, and that one is answered at once: the wait of the first goes on
// after the second's has ended.
class SlowBox : public port::os::IMessageBox {
 public:
  void Show(const std::string& title, const std::string&, port::os::MessageBoxKind kind) override {
    ++shown;
    if (title == "inner") return;
    if (opensAnother) port::os::ShowMessageBox("inner", "inner", kind);
    Sleep(seconds);
  }
  double seconds = 0.0;
  bool opensAnother = false;
  int shown = 0;
};
SlowBox gBox;
std::string gSaveFolder;

// The saves' boxes: a save failed for want of space, and saving works again.
int SaveFails(lua_State* L) {
  gBox.seconds = luaL_checknumber(L, 1);
  SaveProblemNotice::Instance().Failed(gSaveFolder, ENOSPC);
  return 0;
}
int SaveWorks(lua_State* L) {
  gBox.seconds = luaL_checknumber(L, 1);
  SaveProblemNotice::Instance().Worked(gSaveFolder);
  return 0;
}
int NestedBoxes(lua_State* L) {
  gBox.seconds = luaL_checknumber(L, 1);
  gBox.opensAnother = true;
  port::os::ShowMessageBox("outer", "outer", port::os::MessageBoxKind::Warning);
  gBox.opensAnother = false;
  return 0;
}
// A document saved on a disk where each sync takes the given seconds, in
// the saves' folder or, beside the log.
bool SaveOnASlowDisk(double seconds, bool besideTheLog = false) {
  const std::string folder = gSaveFolder + (besideTheLog ? "" : "data/");
  const port::os::SyncFunction sync = port::os::SetSyncFunction([seconds](int fd) {
    Sleep(seconds);
    return fsync(fd);
  });
  const bool saved = Kestrum::XMLDocument("Slow").Save(folder + "slow.xml");
  port::os::SetSyncFunction(sync);
  return saved;
}
// SlowSave(seconds a sync takes[, beside the log])
int SlowSave(lua_State* L) {
  lua_pushboolean(L, SaveOnASlowDisk(luaL_checknumber(L, 1), lua_toboolean(L, 2)));
  return 1;
}
// A native function that takes its time: Nap(seconds).
int Nap(lua_State* L) {
  Sleep(luaL_checknumber(L, 1));
  return 0;
}

const char kBacktracking[] = "local s = string.rep('a', 40) s:find(string.rep('a-', 12) .. 'b')";
const char kEndlessFinalizer[] = "KEPT = setmetatable({}, { __gc = function() while true do end end })";

enum class Then { Nothing, CloseScripts, ShortCallsForEver, BoxOutsideCalls, SlowSavesOutsideCalls };

struct StuckCall {
  const char* what;
  double budget;  // 0: none
  std::string code;
  Then then;
  const char* row;  // nullptr: the log cannot take it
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
  void Register() {
    gSaveFolder = mFolder;
    gBox = SlowBox();
    services->messageBox = &gBox;
    lua_register(State(), "RequestEnd", &AskToEndTheGame);
    lua_register(State(), "EndBegins", &BeginTheGamesEnd);
    lua_register(State(), "SaveFails", &SaveFails);
    lua_register(State(), "SaveWorks", &SaveWorks);
    lua_register(State(), "NestedBoxes", &NestedBoxes);
    lua_register(State(), "SlowSave", &SlowSave);
    lua_register(State(), "Nap", &Nap);
    lua_register(State(), "GameRuns", &BeginTheGamesLoop);
  }

  // Runs in the child of a death test; returns only when nothing ended it.
  void Run(const StuckCall& call) {
    // Only a guard against a hang: the signal fails the case.
    alarm(120);
    Register();
    ScriptLimits::SetTimeBudget(call.budget);
    ScriptWatchdog::SetGrace(0.05);
    ScriptWatchdog watchdog;
    CScriptManager::Instance().DoString(call.code);
    if (call.then == Then::CloseScripts) CScriptManager::DestroyInstance();
    while (call.then == Then::ShortCallsForEver) CScriptManager::Instance().DoString("local short = 1");
    if (call.then == Then::BoxOutsideCalls) {
      gBox.seconds = 30;
      port::os::ShowMessageBox("Saving", "the disk is full", port::os::MessageBoxKind::Warning);
    }
    // The game's loop serving a request: its saves, outside any call.
    for (int i = 0; call.then == Then::SlowSavesOutsideCalls && i < 40; ++i) SaveOnASlowDisk(0.05);
  }

  // Runs `code` in the child of a death test with the budget and grace,
  // and ends it with status 0 when the code ran to its end with `boxes`
  // boxes shown and no Error row, or, when `ended` names the call's end,
  // when that is the one Error row and the game went on.
  [[noreturn]] void RunInAChild(const std::string& code, int boxes, double budget, double grace,
                                const char* ended = nullptr) {
    alarm(120);
    const size_t rowsBefore = ErrorRows().size();
    Register();
    ScriptLimits::SetTimeBudget(budget);
    ScriptWatchdog::SetGrace(grace);
    ScriptWatchdog watchdog;
    CScriptManager::Instance().DoString(code + " ranToTheEnd = 'yes'");
    CScriptManager::Instance().DoString("wentOn = 'yes'");
    std::vector<std::string> rows = ErrorRows();
    rows.erase(rows.begin(), rows.begin() + static_cast<long>(rowsBefore));
    for (const std::string& row : rows) std::fprintf(stderr, "Error row: %s\n", row.c_str());
    if (gBox.shown != boxes) std::fprintf(stderr, "%d boxes shown\n", gBox.shown);
    const bool ranToTheEnd = GlobalText("ranToTheEnd") == "yes";
    const bool asExpected = ended == nullptr ? rows.empty() && ranToTheEnd
                                             : rows.size() == 1 && rows[0].find(ended) != std::string::npos &&
                                                   !ranToTheEnd;
    if (!asExpected) std::fprintf(stderr, "the call %s its end\n", ranToTheEnd ? "ran to" : "did not run to");
    _exit(asExpected && GlobalText("wentOn") == "yes" && gBox.shown == boxes ? 0 : 2);
  }

  port::testing::ScopedServices services;
};

TEST_F(ScriptWatchdogTest, ACallNoHookCanStopEndsTheProcessWithARowNamingIt) {
  const std::string stuckFinalizer = std::string(kEndlessFinalizer) + " KEPT = nil collectgarbage()";
  const StuckCall calls[] = {
      {"a finalizer that never returns, during a call", 0.05, stuckFinalizer, Then::Nothing,
       "script ran too long and cannot be stopped: KEPT = setmetatable"},
      {"a pattern match that backtracks", 0.05, kBacktracking, Then::Nothing,
       "script ran too long and cannot be stopped: local s = string.rep('a', 40)"},
      {"a finalizer that never returns, as the scripts close", 0.05, kEndlessFinalizer, Then::CloseScripts,
       "script ran too long and cannot be stopped: the finalizers run as the scripts close"},
      {"a request to end during a match, without a budget", 0.0, std::string("RequestEnd() ") + kBacktracking,
       Then::Nothing, "the game did not end within 0.05 s of the request to end: RequestEnd()"},
      {"a request to end as the scripts close, without a budget", 0.0, std::string("RequestEnd() ") + kEndlessFinalizer,
       Then::CloseScripts, "of the request to end: the finalizers run as the scripts close runs on"},
      // Each call short, the game's end never ends.
      {"short calls for ever after the game's end began", 0.05, "EndBegins()", Then::ShortCallsForEver,
       "the game did not end within 0.05 s of its end beginning"},
      // A box the request cannot take away (the display's own), and a disk
      // that takes its time: the request is served all the same, in a call
      // and in the game's end.
      {"a box left open in the game's end after a request to end", 0.05, "RequestEnd() EndBegins()",
       Then::BoxOutsideCalls, "the game did not end within 0.05 s of the request to end; the game ends"},
      // (A budget the call cannot reach before its box: a busy machine's
      // pause before the box must not end it first.)
      {"a box left open after a request to end", 5.0, "RequestEnd() SaveFails(30)", Then::Nothing,
       "the game did not end within 0.05 s of the request to end: RequestEnd() SaveFails(30) runs on"},
      {"a slow disk after a request to end", 5.0, "RequestEnd() SlowSave(30)", Then::Nothing,
       "the game did not end within 0.05 s of the request to end: RequestEnd() SlowSave(30) runs on"},
      {"a request to end while the game's loop saves on a slow disk", 0.05, "GameRuns() RequestEnd()",
       Then::SlowSavesOutsideCalls, "the game did not end within 0.05 s of the request to end; the game ends"},
      // The time on the disk is the finalizer's.
      {"a finalizer that saves on and on as the scripts close", 0.05,
       "KEPT = setmetatable({}, { __gc = function() for i = 1, 40 do SlowSave(0.05) end end })", Then::CloseScripts,
       "script ran too long and cannot be stopped: the finalizers run as the scripts close"},
      // The stuck save holds the lock of the log's folder: the row waits, the
      // end does not.
      {"a disk that does not answer, beside the log", 0.05, "RequestEnd() SlowSave(300, true)", Then::Nothing,
       nullptr},
  };
  for (const StuckCall& call : calls) {
    SCOPED_TRACE(call.what);
    EXPECT_EXIT(Run(call), ::testing::ExitedWithCode(1), "cannot be stopped|did not end");
    if (call.row == nullptr) continue;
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

// Each case waits past the budget plus the grace in all. The call goes on
// once the box is answered, as the game does; a save shorter than the
// budget is the call's ordinary work.
TEST_F(ScriptWatchdogTest, WaitingForThePlayerIsNotTheScriptsTime) {
  const struct {
    const char* what;
    const char* code;
    int boxes;
    double budget;
  } cases[] = {
      {"the saves' box, answered late", "SaveFails(0.7)", 1, 0.25},
      {"two boxes in one call: the failure, then saved again", "SaveFails(0.4) SaveWorks(0.4)", 2, 0.25},
      {"a box that opens another", "NestedBoxes(0.7)", 2, 0.25},
      {"a box during the game's end", "EndBegins() SaveFails(0.7)", 1, 0.25},
      {"one slow save within the budget", "assert(SlowSave(0.4))", 0, 5.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(RunInAChild(c.code, c.boxes, c.budget, 0.25), ::testing::ExitedWithCode(0), "");
  }
}

// A loop whose time goes in native calls (saves on a slow disk, a native
// that takes its time) and runs few instructions: the call ends at its
// first return into the script past the budget, a script error, long
// before the watchdog would end the game unsaved. Each loop would run
// three seconds, past the budget and the grace.
TEST_F(ScriptWatchdogTest, ALoopOfSlowNativeCallsEndsWithinItsBudgetAndTheGameGoesOn) {
  const struct {
    const char* what;
    const char* code;
  } cases[] = {
      {"saves on a disk whose syncs are slow", "for i = 1, 150 do SlowSave(0.02) end"},
      {"a native that takes its time", "for i = 1, 150 do Nap(0.02) end"},
      {"saves caught in a pcall", "for i = 1, 150 do pcall(SlowSave, 0.02) end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(RunInAChild(c.code, 0, 0.3, 2.0, "script ran too long: for i = 1, 150 do"),
                ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace script_test
