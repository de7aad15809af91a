/*
 * Tests the screen controller against fake screens wired in through its link functions. The
 * controller keeps a stack of screen entries, moves focus when the current screen changes, makes
 * itself the delegate of screens it makes current and hands finished screens to a script function.
 * SetUp installs links that record focus calls as +name and -name and map screens to and from
 * script strings, and TearDown resets them so no test sees another's links. Screen pointers are
 * FakeScreen addresses cast across, so the controller must only pass them on.
 */
#include <map>
#include <string>
#include <vector>

#include "Kestrum/Core/ScreenController.h"
#include "platform/GameLog.h"
#include "tests/framework/script/ScriptTestSupport.h"

bool BindScreenController();

namespace {

using Kestrum::CScreenController;
using Kestrum::CScreenEx;
using Kestrum::CScreenExDelegate;
using script_test::ScriptHostTest;

// Stand-ins for screens: the controller only passes screen pointers on, so
// each stand-in's address serves as its screen. The links record what the
// controller asks of the screens and of the focus stack.
class ScreenControllerTest : public ScriptHostTest {
 protected:
  struct FakeScreen {
    std::string name;
    CScreenExDelegate* delegate = nullptr;
  };

  void SetUp() override {
    ScriptHostTest::SetUp();
    // std::map keeps each element's address stable, so pointers from Screen stay valid for the
    // whole test.
    for (const char* name : {"A", "B", "C"}) mFakes[name].name = name;
    Kestrum::SScreenControllerLinks links;
    // The controller sets or clears itself as delegate through this link, and the test reads the
    // stored value back.
    links.setDelegate = [](CScreenEx* s, CScreenExDelegate* d) { Fake(s)->delegate = d; };
    links.pushFocus = [this](CScreenEx* s) { focus.push_back("+" + Fake(s)->name); };
    links.removeFocus = [this](CScreenEx* s) { focus.push_back("-" + Fake(s)->name); };
    links.toScript = [](lua_State* L, CScreenEx* s) { return luabind::object(L, Fake(s)->name); };
    // Anything that is not a string, or a name other than A, B or C, maps to null.
    links.fromScript = [this](const luabind::object& value) -> CScreenEx* {
      if (luabind::type(value) != LUA_TSTRING) return nullptr;
      const auto fake = mFakes.find(luabind::object_cast<std::string>(value));
      return fake == mFakes.end() ? nullptr : Screen(fake->first);
    };
    Kestrum::SetScreenControllerLinks(links);
  }
  void TearDown() override {
    Kestrum::SetScreenControllerLinks({});
    ScriptHostTest::TearDown();
  }

  static FakeScreen* Fake(CScreenEx* screen) { return reinterpret_cast<FakeScreen*>(screen); }
  CScreenEx* Screen(const std::string& name) { return reinterpret_cast<CScreenEx*>(&mFakes.at(name)); }
  std::string Name(CScreenEx* screen) { return screen ? Fake(screen)->name : "none"; }
  // Names in the order GetScreens returns them, the current one last, e.g. ABA with A current.
  std::string Stack(const CScreenController& controller) {
    std::string names;
    for (CScreenEx* s : controller.GetScreens()) names += Name(s);
    return names;
  }

  std::vector<std::string> focus;
  std::map<std::string, FakeScreen> mFakes;
};

// Steps: "A" makes A current, "-" no screen, "xA" removes A.
struct SwitchCase {
  const char* name;
  std::vector<std::string> before;  // steps whose focus calls are not checked
  std::vector<std::string> steps;
  // Focus calls expected from steps, in order.
  std::vector<std::string> focus;
  std::string stack;
  // The current screen's name, or none.
  std::string current;
};

TEST_F(ScreenControllerTest, SwitchesMoveTheFocusWithTheCurrentScreen) {
  // Traced for the last case: the stack ABABAC loses every B (AAAC) and then every A (C) with no
  // focus call, since C stays current. B and A are then made current with -C +B -B +A, and
  // removing C leaves BA.
  const SwitchCase cases[] = {
      {"made current in turn", {}, {"A", "B", "A"}, {"+A", "-A", "+B", "-B", "+A"}, "ABA", "A"},
      {"the same screen again", {"A"}, {"A"}, {}, "A", "A"},
      {"removing the current screen brings back the one below",
       {"A", "B", "A"}, {"xA"}, {"-A", "+B"}, "B", "B"},
      {"no screen takes the focus and keeps the stack", {"A", "B"}, {"-"}, {"-B"}, "AB", "none"},
      {"a screen made current again after none", {"A", "B", "-"}, {"B"}, {"+B"}, "AB", "B"},
      {"removing another screen changes nothing else", {"A", "B"}, {"xA", "xC"}, {}, "B", "B"},
      {"removing the last screen leaves none without a focus call", {"A"}, {"xA"}, {}, "", "none"},
      {"every entry of a removed screen goes, the others keep their order",
       {"A", "B", "A", "C", "A", "B"}, {"xA"}, {}, "BCB", "B"},
      {"a screen removed and made current again stands only where it came back",
       {"A", "B", "A", "C"}, {"xA", "A"}, {"-C", "+A"}, "BCA", "A"},
      {"a screen on top removed after the one below it brings back the one below both",
       {"A", "B", "C", "B", "C"}, {"xB", "xC"}, {"-C", "+A"}, "A", "A"},
      {"most entries gone, the rest stay in order and take new ones",
       {"A", "B", "A", "B", "A", "C"}, {"xB", "xA", "B", "A", "xC"}, {"-C", "+B", "-B", "+A"}, "BA", "A"},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh controller per case, so no stack carries over between cases.
    CScreenController controller;
    auto apply = [&](const std::vector<std::string>& steps) {
      for (const std::string& step : steps) {
        if (step == "-") {
          controller.SetCurrentScreen(nullptr);
        } else if (step[0] == 'x') {
          controller.RemoveScreen(Screen(step.substr(1)));
        } else {
          controller.SetCurrentScreen(Screen(step));
        }
      }
    };
    apply(c.before);
    // Only the focus calls of steps are checked, so the before steps just build the stack.
    focus.clear();
    apply(c.steps);
    EXPECT_EQ(focus, c.focus);
    EXPECT_EQ(Stack(controller), c.stack);
    EXPECT_EQ(Name(controller.GetCurrentScreen()), c.current);
  }
}

// Each screen made current gets the controller as delegate, and DetachScreens clears those
// delegates and empties the stack.
TEST_F(ScreenControllerTest, CurrentScreensReportToTheControllerUntilDetached) {
  CScreenController controller;
  controller.SetCurrentScreen(Screen("A"));
  controller.SetCurrentScreen(Screen("B"));
  EXPECT_EQ(mFakes["A"].delegate, &controller);
  EXPECT_EQ(mFakes["B"].delegate, &controller);
  EXPECT_EQ(mFakes["C"].delegate, nullptr);
  controller.DetachScreens();
  EXPECT_EQ(mFakes["A"].delegate, nullptr);
  EXPECT_EQ(mFakes["B"].delegate, nullptr);
  // Screens that no longer report their end are not named afterwards.
  EXPECT_EQ(controller.GetCurrentScreen(), nullptr);
  EXPECT_TRUE(controller.GetScreens().empty());
}

TEST_F(ScreenControllerTest, FinishedScreensGoToTheScriptsWhenTheyAsk) {
  CScreenController controller;
  Kestrum::CScriptManager& host = Kestrum::CScriptManager::Instance();
  controller.ScreenDidFinish(Screen("A"));  // no such function: nothing
  // False where the function should be is skipped too, with no error row.
  host.DoString("ScreenDidFinish = false");
  controller.ScreenDidFinish(Screen("A"));
  // tostring shows the screen through the toScript link, so each call appends the screen's name.
  host.DoString("finished = '' function ScreenDidFinish(s) finished = finished .. tostring(s) end");
  controller.ScreenDidFinish(Screen("A"));
  controller.ScreenDidFinish(Screen("B"));
  EXPECT_EQ(GlobalText("finished"), "AB");
  EXPECT_TRUE(ErrorRows().empty());
  // Screens never made current are not added to the stack by finishing.
  EXPECT_EQ(Stack(controller), "");

  // Unlike false, 42 is called and fails, which logs one error row and leaves the Lua stack empty.
  host.DoString("ScreenDidFinish = 42");
  controller.ScreenDidFinish(Screen("A"));
  EXPECT_EQ(ErrorRows().size(), 1u);
  EXPECT_EQ(lua_gettop(State()), 0);
}

// Scripts may guard their globals; the engine's own look-up must not raise
// outside a protected call, which would end the process.
TEST_F(ScreenControllerTest, FinishedScreensSurviveGlobalsThatRaiseOnLookUp) {
  CScreenController controller;
  Kestrum::CScriptManager& host = Kestrum::CScriptManager::Instance();
  // Every read of a missing global now raises, including the engine's look-up of the absent
  // ScreenDidFinish.
  host.DoString("setmetatable(_G, {__index = function(_, k) error('no global ' .. k) end})");
  controller.ScreenDidFinish(Screen("A"));
  // rawset stores the result without going through the metatable.
  host.DoString("function ScreenDidFinish(s) rawset(_G, 'finished', s) end");
  controller.ScreenDidFinish(Screen("B"));
  // The metatable is dropped before GlobalText reads, so that read cannot raise.
  host.DoString("setmetatable(_G, nil)");
  EXPECT_EQ(GlobalText("finished"), "B");
  EXPECT_TRUE(ErrorRows().empty());
  EXPECT_EQ(lua_gettop(State()), 0);
}

TEST_F(ScreenControllerTest, ScriptsSwitchScreensThroughTheController) {
  // The binding takes and returns screens as strings through the fixture's links.
  ScriptRegistrars::Instance().Add(&BindScreenController);
  CScreenController controller;
  lua_State* L = State();
  luabind::globals(L)["GM"] = &controller;
  Kestrum::CScriptManager& host = Kestrum::CScriptManager::Instance();

  host.DoString("before = tostring(GM:GetCurrentScreen()) GM:SetCurrentScreen('A') now = GM:GetCurrentScreen()");
  EXPECT_EQ(GlobalText("before"), "nil");
  EXPECT_EQ(GlobalText("now"), "A");
  host.DoString("GM:SetCurrentScreen(nil) after = tostring(GM:GetCurrentScreen())");
  EXPECT_EQ(GlobalText("after"), "nil");
  EXPECT_EQ(Stack(controller), "A");

  // A number and an unknown name both map to null through fromScript and each log an error row;
  // the controller keeps no current screen and the stack A.
  host.DoString("GM:SetCurrentScreen(42)");
  host.DoString("GM:SetCurrentScreen('nobody')");
  // The same error again is counted; the count comes before the next row.
  GameLog::Instance().Info("checked");
  EXPECT_EQ(ErrorRows().size(), 2u);
  EXPECT_EQ(controller.GetCurrentScreen(), nullptr);
  EXPECT_EQ(Stack(controller), "A");
}

}  // namespace
