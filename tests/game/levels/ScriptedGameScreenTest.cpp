// Scripted game screens made by scripts: the calls their script object
// gets, and the mouse over their objects, searched only when it moves.
#include "platform/GameLog.h"
#include "tests/game/levels/LevelTestSupport.h"

namespace level_test {
namespace {

// Each test starts with a scripted screen built from a Menu.lua that the test writes, holding one
// ring object 'a' placed at (100, 100), and with one frame already run so the screen has joined
// the frame loop.
class ScriptedScreenTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    WriteData("data/Scripts/Screens/Menu.lua", ScreenScript("CMenu", "menu"));
    Run("menu = CreateScriptedScreen('data/Scripts/Screens/Menu.lua', 'CMenu')\n"
        "menu:CreateObject('a', CreateAnimationByTextureName('data/texture/ring.png'), 100, 100, 0, 0, 1, 1)");
    // The pointer is read from the Lua global 'menu', so tests can call the screen's handlers
    // directly, the way the engine would.
    screen = luabind::object_cast<CScriptedGameScreen*>(luabind::globals(State())["menu"]);
    Frame();
  }
  // One frame is needed after the move before the screen notices it and its script notes can be
  // taken.
  Lines MoveAndTake(int x, int y) {
    MoveTo(x, y);
    Frame();
    return Take();
  }
  // The press and the release each get their own frame, because both in one frame report only the
  // press.
  void Click(int button) {
    Press(button);
    Frame();
    Release(button);
    Frame();
  }

  CScriptedGameScreen* screen = nullptr;
};

TEST_F(ScriptedScreenTest, TheScriptObjectHearsEveryScreenEvent) {
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Take(), (Lines{"menu new CMenu with screen"}));
  EXPECT_EQ(screen->GetName(), "CMenu");
  EXPECT_EQ(Eval("menu:GetScriptFileName() .. ' ' .. menu:GetScreenClassName()"),
            "data/Scripts/Screens/Menu.lua CMenu");
  EXPECT_EQ(Eval("menu:GetAssociatedLuaObject().className"), "CMenu");
  EXPECT_EQ(Eval("menu:GetAssociatedLuaObject().screen:GetScreenClassName()"), "CMenu");
  Frame(2);
  // SetUp ran one frame and this adds two, so a count of 2 means the frame it joined in is
  // skipped.
  EXPECT_EQ(Eval("screen_updates.menu"), "2") << "from the frame after the one it joined in";

  // These calls skip the input path, and each shows up as exactly one note, in the order it was
  // made.
  screen->GainFocus();
  screen->LostFocus();
  screen->ButtonPress("ok");
  screen->ButtonDepress("ok");
  screen->ButtonMouseEnter("ok");
  screen->ButtonMouseLeave("ok");
  screen->ListboxClicked("players", "Anna");
  EXPECT_EQ(Take(), (Lines{"menu gain", "menu lost", "menu button ok", "menu depress ok", "menu button enter ok",
                           "menu button leave ok", "menu listbox players Anna"}));
  // Destroy notes nothing yet; the script hears 'before destroy' only during the next frame.
  screen->Destroy();
  Frame();
  EXPECT_EQ(Take(), (Lines{"menu before destroy"}));
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ScriptedScreenTest, TheLeftButtonOverAnObjectIsReportedWithTheObjectOnly) {
  // (92, 92) falls on the ring's edge, while (100, 100) is its see-through middle.
  EXPECT_EQ(MoveAndTake(92, 92).back(), "menu enter a");
  Click(1);
  Click(2);
  EXPECT_EQ(Take(), (Lines{"menu down a 1", "menu up a"})) << "one argument; the right button is not reported";
  Press(1);
  Release(1);
  Frame();
  EXPECT_EQ(Take(), (Lines{"menu down a 1"})) << "a press and a release in one frame: the press";
  EXPECT_EQ(MoveAndTake(100, 100), (Lines{"menu leave a"})) << "the ring's transparent middle";
  Click(1);
  EXPECT_EQ(Take(), (Lines{})) << "nothing under the mouse";
}

TEST_F(ScriptedScreenTest, TheObjectUnderARestingMouseChangesOnlyWhenTheMouseMoves) {
  MoveAndTake(92, 92);
  // The object moves away but the mouse stays still, so no leave is reported until the mouse
  // moves.
  Run("menu:GetObject('a'):SetXY(400, 400)");
  Frame(2);
  EXPECT_EQ(Take(), (Lines{}));
  EXPECT_EQ(Eval("menu:GetObjectUnderMouse():GetName()"), "a");
  EXPECT_EQ(MoveAndTake(93, 93), (Lines{"menu leave a"}));

  Run("menu:IgnoreOnTestPoint('a')");
  EXPECT_EQ(MoveAndTake(392, 392), (Lines{})) << "ignored from the next movement";
  EXPECT_EQ(Eval("menu:GetObjectUnderMouse()"), "nil");
}

TEST_F(ScriptedScreenTest, AnObjectDeletedFromItsOwnPressIsForgottenSilently) {
  // The handler deletes 'a' during its own press, so the release that follows finds no object and
  // logs no error.
  Run("function CMenu:OnObjectMouseDown(o) note('menu down ' .. o:GetName()) menu:DeleteObject(o:GetName()) end");
  MoveAndTake(92, 92);
  Press(1);
  Frame();
  Release(1);
  Frame(2);
  EXPECT_EQ(Take(), (Lines{"menu down a"}));
  EXPECT_EQ(Eval("menu:GetObjectUnderMouse()"), "nil");
  EXPECT_EQ(MoveAndTake(300, 300), (Lines{}));

  // Destroyed directly while under the mouse: the same.
  Run("menu:CreateObject('b', CreateAnimationByTextureName('data/texture/icon.png'), 500, 500, 0, 0, 1, 1)");
  Frame();
  MoveAndTake(505, 505);
  Run("menu:GetObject('b'):Destroy()");
  EXPECT_EQ(Eval("menu:GetObjectUnderMouse()"), "nil") << "gone once destroyed, before the frame that deletes it";
  Frame();
  Click(1);
  EXPECT_EQ(MoveAndTake(506, 506), (Lines{}));
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(ScriptedScreenTest, AScreenWithoutScriptObjectCallsNothingAndMissingMethodsAreReportedPerCall) {
  Run("broken = CreateScriptedScreen('data/Scripts/Screens/None.lua', 'CNone')");
  // After these two errors, frames add none because the screen has no script object to call.
  EXPECT_EQ(ErrorCount(), 2) << "the file and the class";
  EXPECT_EQ(Eval("broken:GetAssociatedLuaObject()"), "nil");
  Frame(3);
  EXPECT_EQ(ErrorCount(), 2);

  // With the update method gone, every frame's call fails, but repeats of one error are merged
  // into a single count row.
  Run("CMenu.OnDefaultUpdate = nil");
  Frame(3);
  // One row, then the count of the frames that repeated it, before the next
  // other row.
  GameLog::Instance().Info("checked");
  EXPECT_EQ(ErrorCount(), 4) << "one, then the same error 2 more times";
}

}  // namespace
}  // namespace level_test
