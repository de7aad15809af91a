// The limits on the engine's calls into the scripts: an endless loop, a
// request to end the game during a long call, and a script that eats the
// heap each end as a script error, and the host goes on.
#include <signal.h>

#include <functional>
#include <string>

#include "platform/GameLog.h"
#include "Kestrum/Core/ScriptLimits.h"
#include "port/os/Termination.h"
#include "tests/framework/script/ScriptTestSupport.h"

namespace script_test {
namespace {

using Kestrum::CScriptManager;
using Kestrum::ScriptLimits;

int RequestEnd(lua_State*) {
  port::os::RequestTermination(SIGTERM);
  return 0;
}

class ScriptLimitsTest : public ScriptHostTest {
 protected:
  void SetUp() override {
    ScriptHostTest::SetUp();
    port::os::ForgetTerminationRequests();
    lua_register(State(), "RequestEnd", &RequestEnd);
  }
  void TearDown() override {
    ScriptLimits::SetTimeBudget(ScriptLimits::kDefaultTimeBudget);
    ScriptLimits::SetMemoryLimit(ScriptLimits::kDefaultMemoryLimitMb << 20);
    ScriptLimits::SetTerminationGrace(2.0);
    port::os::ForgetTerminationRequests();
    ScriptHostTest::TearDown();
  }

 public:
  // Calls the global function and gives back the Error rows it caused.
  std::vector<std::string> Call(const std::string& function) {
    const size_t before = ErrorRows().size();
    lua_State* L = State();
    const int top = lua_gettop(L);
    CScriptManager::Instance().CallFunction(function);
    EXPECT_EQ(lua_gettop(L), top);
    const std::vector<std::string> rows = ErrorRows();
    return std::vector<std::string>(rows.begin() + static_cast<long>(before), rows.end());
  }

  bool HostStillRuns() {
    CScriptManager::Instance().DoString("afterwards = 40 + 2");
    return GlobalText("afterwards") == "42";
  }
};

// However the loop is written, the call ends once, with its name. The loops
// end by themselves after ten seconds, long past the budget.
TEST_F(ScriptLimitsTest, ACallPastItsBudgetEndsAsAScriptError) {
  const char* const loops[] = {
      "while Going() do end",
      // A script that catches the error meets it again.
      "while Going() do pcall(function() while Going() do end end) end",
      "coroutine.wrap(function() while Going() do end end)()",
      "while Going() do local text = string.format('%d', 7) end",
  };
  ScriptLimits::SetTimeBudget(0.05);
  for (const char* loop : loops) {
    SCOPED_TRACE(loop);
    CScriptManager::Instance().DoString(
        std::string("function Spin() local start = os.clock() "
                    "local function Going() return os.clock() - start < 10 end ") +
        loop + " end");
    // The same error again would be counted, not written.
    GameLog::Instance().WriteCounts();
    const std::vector<std::string> rows = Call("Spin");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].find("script ran too long: Spin"), std::string::npos) << rows[0];
    EXPECT_NE(console.lines.back().find("script ran too long: Spin"), std::string::npos);
    EXPECT_TRUE(HostStillRuns());
  }
}

// Where the script was when it was stopped is in its row, also for a chunk,
// whose error is reported once it has unwound.
TEST_F(ScriptLimitsTest, TheRowOfAStoppedCallTellsWhereTheScriptWas) {
  ScriptLimits::SetTimeBudget(0.05);
  CScriptManager::Instance().DoString(
      "function Inner() local start = os.clock() while os.clock() - start < 10 do end end "
      "function Outer() Inner() end");
  const std::function<void()> calls[] = {
      [] { CScriptManager::Instance().DoString("Outer()"); },
      [] { CScriptManager::Instance().CallFunction("Outer"); },
      // A chunk's name is its text; one this long lives on the heap, and the
      // stop must not leak it.
      [] { CScriptManager::Instance().DoString("Outer() -- a chunk too long for a short string"); },
  };
  for (const auto& call : calls) {
    GameLog::Instance().WriteCounts();
    const size_t before = ErrorRows().size();
    call();
    const std::vector<std::string> rows = ErrorRows();
    ASSERT_EQ(rows.size(), before + 1);
    const std::string& row = rows.back();
    EXPECT_NE(row.find("script ran too long: Outer"), std::string::npos) << row;
    const size_t trace = row.find("stack traceback:");
    ASSERT_NE(trace, std::string::npos) << row;
    EXPECT_NE(row.find("in function 'Inner'", trace), std::string::npos) << row;
    EXPECT_TRUE(HostStillRuns());
  }
}

TEST_F(ScriptLimitsTest, ARequestToEndTheGameEndsACallThatRunsOn) {
  // Far above the grace: the budget must not be what ends the call.
  ScriptLimits::SetTimeBudget(5.0);
  ScriptLimits::SetTerminationGrace(0.05);
  CScriptManager::Instance().DoString("function Spin() RequestEnd() while true do end end");
  const std::vector<std::string> rows = Call("Spin");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].find("script stopped, the game is ending: Spin"), std::string::npos) << rows[0];
  EXPECT_TRUE(HostStillRuns());
}

// The scripts that run while the game ends (after the request) run whole.
TEST_F(ScriptLimitsTest, ACallThatBeganAfterTheRequestRunsToItsEnd) {
  ScriptLimits::SetTerminationGrace(0.01);
  port::os::RequestTermination(SIGTERM);
  CScriptManager::Instance().DoString(
      "function Linger() local start = os.clock() while os.clock() - start < 0.1 do end lingered = 'yes' end");
  EXPECT_TRUE(Call("Linger").empty());
  EXPECT_EQ(GlobalText("lingered"), "yes");
}

TEST_F(ScriptLimitsTest, AScriptPastTheHeapCapGetsAMemoryErrorAndTheEngineStillGetsMemory) {
  constexpr std::size_t kMegabyte = 1 << 20;
  ScriptLimits::SetMemoryLimit(16 * kMegabyte);
  CScriptManager::Instance().DoString(
      "function Hog() local kept = {} for i = 1, 64 do kept[i] = string.rep('x', 1048576) .. i end hogged = true end");
  const std::vector<std::string> rows = Call("Hog");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NE(rows[0].find("not enough memory"), std::string::npos) << rows[0];
  EXPECT_EQ(GlobalText("hogged"), "");
  lua_State* L = State();
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_LT(static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNT, 0)), 16 * kMegabyte / 1024);
  EXPECT_TRUE(HostStillRuns());

  // With the scripts' heap at its cap, the engine's own pushes between calls
  // still get their memory: Lua would end the process on a failure there.
  CScriptManager::Instance().DoString("kept = {} for i = 1, 15 do kept[i] = string.rep('y', 1048576) .. i end");
  EXPECT_GT(static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNT, 0)), 15 * kMegabyte / 1024);
  const std::string text(2 * kMegabyte, 'z');
  lua_pushlstring(L, text.data(), text.size());
  CScriptManager::SetRawGlobal(L, "pushed");
  CScriptManager::PushRawGlobal(L, "pushed");
  EXPECT_EQ(lua_rawlen(L, -1), text.size());
  lua_pop(L, 1);
}

// Inside a call whose script filled the heap to its cap, the engine calls
// the scripts again with a long argument: the push of that argument is the
// engine's work and gets its memory, where Lua's error would jump through
// the engine's frames (and the native's) and skip what they undo.
int CallBackWithALongText(lua_State*) {
  CScriptManager::Instance().CallFunction("Back", std::string(1 << 20, 'w'));
  return 0;
}

TEST_F(ScriptLimitsTest, TheEnginesPushesInsideACallAtTheHeapCapGetTheirMemory) {
  constexpr std::size_t kMegabyte = 1 << 20;
  ScriptLimits::SetMemoryLimit(16 * kMegabyte);
  lua_register(State(), "CallBackWithALongText", &CallBackWithALongText);
  CScriptManager::Instance().DoString(
      "function Back(text) got = #text end"
      " function Full()"
      "   kept = {} got = 0"
      "   while pcall(function() kept[#kept + 1] = string.rep('x', 65536) .. #kept end) do end"
      "   CallBackWithALongText()"
      "   kept = nil"
      " end");
  const std::vector<std::string> rows = Call("Full");
  EXPECT_TRUE(rows.empty()) << rows.front();
  EXPECT_EQ(GlobalText("got"), std::to_string(kMegabyte));
  EXPECT_TRUE(HostStillRuns());
}

// Calls into the scripts nest in one another through the engine (a script
// calls a native that calls the scripts again); each level here spends much
// of the stack on its own. They are refused past half of the stack, long
// before Lua's own limit of nested calls, and before the stack runs out.
int gLevels = 0;

int Deeper(lua_State*);

// Spends about 64 KB of the stack, then calls the scripts again.
[[gnu::noinline]] void SpendAndCall(int depth) {
  volatile char spent[64 * 1024];
  spent[0] = static_cast<char>(depth);
  spent[sizeof spent - 1] = spent[0];
  CScriptManager::Instance().CallFunction("Again");
}

int Deeper(lua_State*) {
  ++gLevels;
  SpendAndCall(gLevels);
  return 0;
}

TEST_F(ScriptLimitsTest, CallsThatNestPastHalfTheStackAreRefused) {
  gLevels = 0;
  lua_register(State(), "Deeper", &Deeper);
  CScriptManager::Instance().DoString("function Again() Deeper() end");
  const std::vector<std::string> rows = Call("Again");
  ASSERT_FALSE(rows.empty());
  EXPECT_NE(rows.back().find("the calls into the scripts nest too deep"), std::string::npos) << rows.back();
  EXPECT_GT(gLevels, 2);
  EXPECT_LT(gLevels, 150) << "Lua's own limit came first";
  EXPECT_TRUE(HostStillRuns());
}

}  // namespace
}  // namespace script_test
