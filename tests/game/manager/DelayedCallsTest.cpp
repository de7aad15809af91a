#include <algorithm>
#include <string>
#include <vector>

#include "Kestrum/Core/ScreenController.h"
#include "Kestrum/Engine/CScreenEx.h"
#include "tests/game/manager/GameManagerTestSupport.h"

namespace {

using manager_test::GameManagerTest;
using Strings = std::vector<std::string>;

class DelayedCalls : public GameManagerTest {
 protected:
  void SetUp() override {
    GameManagerTest::SetUp();
    Manager();
    Kestrum::CScriptManager::Instance().DoString(
        "calls = {}\n"
        "function Note(what) table.insert(calls, what) end\n"
        "function A() Note('A') end\n"
        "function B() Note('B') end\n");
    luabind::globals(State())["T"] = &timer;
  }
  void TearDown() override {
    Kestrum::SetScreenControllerLinks({});
    GameManagerTest::TearDown();
  }

  void Run(const std::string& code) { Kestrum::CScriptManager::Instance().DoString(code); }

  Strings Calls() {
    Strings calls;
    luabind::object list = luabind::globals(State())["calls"];
    for (luabind::iterator i(list), end; i != end; ++i) calls.push_back(luabind::object_cast<std::string>(*i));
    return calls;
  }

  // Frames of 0.1 s of the screen timer and of the global one.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      timer.Update(0.1f);
      Manager().UpdateGlobalTimer(0.1f);
    }
  }

  Kestrum::Timer timer;
};

TEST_F(DelayedCalls, CallsRunOnceInTheOrderTheirDelaysEnd) {
  Run("Timer('A', 0.35, T)\n"
      "Timer('B', 0.15, T)\n"
      "TimerDoString(\"Note('text')\", 0.25, T)\n"
      "GTimerDoString(\"Note('global')\", 0.05)\n"
      "Timer('A', 0, T)");
  EXPECT_TRUE(Calls().empty());  // not at once, even without a delay
  Frames(1);
  EXPECT_EQ(Calls(), Strings{"A"});
  Frames(10);
  EXPECT_EQ(Calls(), (Strings{"A", "global", "B", "text", "A"}));
  EXPECT_TRUE(ErrorRows().empty());
}

TEST_F(DelayedCalls, PendingCallsCanBeHeldAndCancelled) {
  Run("Timer('A', 0.1, T)\n"
      "GTimerDoString(\"Note('global')\", 0)\n"
      "GTimerPause()\n"
      "paused = GTimerPaused()");
  EXPECT_TRUE(luabind::object_cast<bool>(luabind::globals(State())["paused"]));
  Frames(5);
  EXPECT_EQ(Calls(), Strings{"A"});
  Run("GTimerContinue() GTimerClear() paused = GTimerPaused()");
  EXPECT_FALSE(luabind::object_cast<bool>(luabind::globals(State())["paused"]));
  Run("T:Clear() Timer('B', 0, T) T:Clear()");
  Frames(5);
  EXPECT_EQ(Calls(), Strings{"A"});
  EXPECT_FALSE(Manager().GetGlobalTimer().IsPaused());
}

TEST_F(DelayedCalls, ScriptErrorsAreReportedWhenTheCallFires) {
  Run("Timer('Missing', 0, T)\n"
      "TimerDoString('error(\"broken\")', 0, T)\n"
      "Timer('A', 0.05, T)");
  EXPECT_TRUE(ErrorRows().empty());
  Frames(3);
  const Strings errors = ErrorRows();
  ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("attempt to call global 'Missing' (a nil value)"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("broken"), std::string::npos) << errors[1];
  EXPECT_EQ(Calls(), Strings{"A"});  // the timer went on
}

TEST_F(DelayedCalls, WithoutATimerTheCurrentScreensTimerWaits) {
  auto waitRows = [this] {
    const Strings rows = WarningRows();
    return std::count_if(rows.begin(), rows.end(), [](const std::string& row) {
      return row.find("No current screen for the delayed call") != std::string::npos;
    });
  };
  // No current screen: the global timer, with a Warning row.
  Run("Timer('A', 0, nil)");
  EXPECT_EQ(waitRows(), 1);
  Manager().UpdateGlobalTimer(0.1f);
  EXPECT_EQ(Calls(), Strings{"A"});

  // A current screen: its own timer, which runs with the screen.
  Kestrum::CScreenEx screen("menu");
  Manager().SetCurrentScreen(&screen);
  Run("Timer('B', 0, nil) TimerDoString(\"Note('text')\", 0, nil)");
  Frames(1);
  EXPECT_EQ(Calls(), Strings{"A"});
  screen.Update(0.1f);
  EXPECT_EQ(Calls(), (Strings{"A", "B", "text"}));
  EXPECT_EQ(waitRows(), 1);
  Manager().SetCurrentScreen(nullptr);
}

}  // namespace
