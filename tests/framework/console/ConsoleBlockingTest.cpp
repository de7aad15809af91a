// The blocking prompt on the kernel's own loop (fake window, clock and
// events): the script waits in a nested loop in which only the console runs.
#include <chrono>
#include <thread>

#include "Kestrum/Core/ScriptLimits.h"
#include "tests/framework/console/ConsoleTestSupport.h"
#include "tests/hge/kernel/KernelFixture.h"

namespace console_test {
namespace {

using kernel_test::Key;
using port::os::PlatformMsg;

class ConsoleBlockingTest : public kernel_test::KernelTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kernel->System_Initiate());
    world = std::make_unique<ConsoleWorld>();
    world->Lua(
        "calls = {} "
        "function RegisterConsoleCommands() end "
        "function ProcessConsoleCommand(line) calls[#calls + 1] = line end");
    script = world->folder + "wait.lua";
    world->WriteFile(script, "function Wait()\n  Console:BlockExecution()\n  waited = true\nend\n");
    Kestrum::CScriptManager::Instance().RunFile(script);
    console = CConsole::Instance();
    SetHook(FrameCallback, [] { return false; });
    SetHook(RenderCallback, [] { return false; });
  }
  void TearDown() override {
    Kestrum::ScriptLimits::SetTimeBudget(Kestrum::ScriptLimits::kDefaultTimeBudget);
    world.reset();
  }

  // Keys that reach the kernel `ms` milliseconds from now.
  void KeysAt(uint32_t ms, std::initializer_list<std::pair<int, int>> keys) {
    for (auto [vk, chr] : keys) events.At(clock.tick + ms, Key(PlatformMsg::KeyDown, vk, chr));
  }

  std::unique_ptr<ConsoleWorld> world;
  std::string script;
  CConsole* console = nullptr;
};

TEST_F(ConsoleBlockingTest, TheScriptWaitsUntilYIsEntered) {
  KeysAt(30, {{'N', 'n'}, {vk::Enter, 13}});
  KeysAt(60, {{'Y', 'y'}, {vk::Enter, 13}});
  world->Lua("Wait()");

  EXPECT_EQ(world->Eval("waited"), "true");
  EXPECT_EQ(console->GetOutputLines().front(), "Script execution blocked at @" + script + " line: 2. Continue?");
  EXPECT_FALSE(console->IsBlocked());
  EXPECT_TRUE(console->IsVisible());
  EXPECT_FALSE(console->IsPaused());
  // Only the console ran; drawing went on.
  EXPECT_EQ(Calls(FrameCallback), 0);
  EXPECT_GT(Calls(RenderCallback), 0);
  EXPECT_EQ(kernel->GetCallbackState(FrameCallback), kernel_test::ThunkFor(FrameCallback));
  // Lines entered while blocked are neither kept nor passed on.
  EXPECT_EQ(world->Eval("#calls"), "0");
  EXPECT_TRUE(console->GetHistory().empty());
  EXPECT_TRUE(events.timed.empty());
}

TEST_F(ConsoleBlockingTest, APromptRaisedWhileBlockedIsIgnored) {
  world->Lua("function GetAutocompletion() Console:BlockExecution() nested = true return '' end");
  KeysAt(20, {{'A', 'a'}, {vk::Tab, 0}});
  KeysAt(40, {{'Y', 'y'}, {vk::Enter, 13}});
  world->Lua("Wait()");
  EXPECT_EQ(world->Eval("nested"), "true");
  EXPECT_EQ(world->Eval("waited"), "true");
  EXPECT_EQ(kernel->GetCallbackState(FrameCallback), kernel_test::ThunkFor(FrameCallback));
  RunFrames(3);
  EXPECT_EQ(Calls(FrameCallback), 3);
}

TEST_F(ConsoleBlockingTest, ClosingTheWindowEndsThePromptAndTheGameKeepsItsFrame) {
  events.At(clock.tick + 20, kernel_test::Msg(PlatformMsg::Close));
  world->Lua("Wait()");
  EXPECT_EQ(world->Eval("waited"), "true");
  EXPECT_FALSE(console->IsBlocked());
  EXPECT_EQ(kernel->GetCallbackState(FrameCallback), kernel_test::ThunkFor(FrameCallback));
}

// The developer may answer later than a script call may run: the script
// goes on once the answer came, far past its budget in wall time.
TEST_F(ConsoleBlockingTest, TheWaitForTheAnswerDoesNotCountAgainstTheScriptsTimeBudget) {
  // A budget the call's own work stays far inside even on a busy machine,
  // and a wait three times as long.
  Kestrum::ScriptLimits::SetTimeBudget(0.2);
  bool slept = false;
  SetHook(RenderCallback, [&slept] {
    if (!slept) std::this_thread::sleep_for(std::chrono::milliseconds(600));
    slept = true;
    return false;
  });
  // Enough work after the wait for the budget to be looked at again.
  world->WriteFile(script, "function Wait()\n  Console:BlockExecution()\n  for i = 1, 100000 do end\n  waited = true\nend\n");
  Kestrum::CScriptManager::Instance().RunFile(script);
  KeysAt(30, {{'Y', 'y'}, {vk::Enter, 13}});
  world->Lua("Wait()");
  EXPECT_TRUE(slept);
  EXPECT_EQ(world->Eval("waited"), "true");
}

}  // namespace
}  // namespace console_test
