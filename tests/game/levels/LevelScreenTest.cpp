// The level screen: what it builds and runs in which order, its focus,
// buttons and end, and levels whose script is missing or broken.
#include <cstdio>
#include <regex>

#include "tests/game/levels/LevelTestSupport.h"

namespace level_test {
namespace {

TEST_F(LevelTest, LoadingBuildsThePartsRunsTheScriptsInOrderAndMakesTheLevelCurrent) {
  CLevelScreen* level = LoadLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(Take(), (Lines{"inv new CInventory with screen", "panel new CPanel with screen",
                           "meta new CMetaInventory with screen", "level file", "level new CLevelTest", "loaded"}));
  EXPECT_EQ(ErrorCount(), 0);

  EXPECT_EQ(level->GetName(), "CLevelTest");
  ASSERT_NE(level->GetPlayField(), nullptr);
  EXPECT_EQ(level->GetPlayField()->GetName(), kLevelFile);
  EXPECT_EQ(level->GetPlayField()->GetParent(), level);
  EXPECT_EQ(level->GetInventory()->GetParent(), level);
  EXPECT_EQ(Eval("play_field:GetLevelScreen():GetPanel():GetScreenClassName()"), "CPanel");
  EXPECT_EQ(Eval("play_field:GetLevelScreen():GetInventory():GetScriptFileName()"),
            "data/Scripts/Screens/Inventory.lua");
  EXPECT_EQ(Eval("play_field:GetLevelScreen():GetMetaInventory():GetAssociatedLuaObject().className"),
            "CMetaInventory");
  EXPECT_TRUE(level->HasFocus());

  const std::regex time("Info: Time loading 'data/Scripts/Levels/Test\\.lua':   [0-9.]+(e-?[0-9]+)?");
  EXPECT_EQ(RowsWith("Info", "Time loading"), 1);
  for (const std::string& row : Rows())
    if (row.find("Time loading") != std::string::npos) {
      EXPECT_TRUE(std::regex_match(row, time)) << row;
    }
  ASSERT_FALSE(console.lines.empty());
  EXPECT_TRUE(std::regex_match("Info: " + console.lines.back(), time)) << console.lines.back();
  EXPECT_TRUE(engine_test::ReadFile(saveFolder + "data/users.xml").size() > 0) << "players saved on entry";
}

// A tool found while the level's own constructor runs reaches the level's
// script object once that exists: at the play field's first timer run. One
// deleted meanwhile is told as nil.
TEST_F(LevelTest, AToolFoundDuringTheLevelsConstructionIsToldOnTheFirstFrame) {
  WriteData(kLevelFile, std::string(kLevelScript) +
                            "function CLevelTest:Init()\n"
                            "  for _, name in ipairs({'key', 'lamp'}) do\n"
                            "    local o = play_field:CreateObject(name, CreateAnimationByTextureName("
                            "'data/texture/icon.png'), 0, 0, 0, 0, 1, 1)\n"
                            "    play_field:OnToolFound('ignored', o)\n"
                            "  end\n"
                            "  play_field:DeleteObject('lamp')\n"
                            "  note('init')\n"
                            "end\n");
  Run("load_level('CLevelTest', '" + std::string(kLevelFile) + "')");
  EXPECT_EQ(Take().back(), "loaded");
  Frame();  // the play field joins the frames
  EXPECT_TRUE(Take().empty());
  Frame();
  EXPECT_EQ(Take(), (Lines{"found key", "found nil"}));
  Frame();
  EXPECT_TRUE(Take().empty()) << "once";
  Run("play_field:OnToolFound('', play_field:GetObject('key'))");
  EXPECT_EQ(Take(), (Lines{"found key"})) << "at once when the level exists";
}

// A part destroyed on its own is forgotten by the level at once, as it may
// be deleted before the level; the level goes on without it.
TEST_F(LevelTest, APartDestroyedOnItsOwnIsForgottenAtOnce) {
  CLevelScreen* level = LoadLevel();
  Run("play_field:GetLevelScreen():GetPanel():Destroy()");
  EXPECT_EQ(level->GetPanel(), nullptr);
  Run("play_field:Destroy()");
  EXPECT_EQ(level->GetPlayField(), nullptr);
  Frame(2);
  EXPECT_NE(level->GetInventory(), nullptr);
}

TEST_F(LevelTest, FocusStopsAndRestartsThePartsButNotTheMetaInventory) {
  CLevelScreen* level = LoadLevel();
  Take();
  level->LostFocus();
  EXPECT_EQ(Take(), (Lines{"panel lost", "inv lost"}));
  EXPECT_TRUE(level->GetPlayField()->IsPaused());
  EXPECT_TRUE(level->GetPanel()->IsPaused());
  EXPECT_TRUE(level->GetInventory()->IsPaused());
  EXPECT_FALSE(level->GetMetaInventory()->IsPaused());
  EXPECT_TRUE(level->GetTimer().IsPaused());
  EXPECT_FALSE(level->HasFocus());

  Take("frame_calls");
  Frame();
  EXPECT_TRUE(Take("frame_calls").empty()) << "a stopped play field gets no frame";

  level->GainFocus();
  EXPECT_TRUE(Take().empty()) << "the screens are not told they gained the focus";
  EXPECT_FALSE(level->GetPlayField()->IsPaused());
  EXPECT_FALSE(level->GetPanel()->IsPaused());
  EXPECT_FALSE(level->GetTimer().IsPaused());
  EXPECT_TRUE(level->HasFocus());
}

TEST_F(LevelTest, ButtonsReachTheLevelObjectAndEnterAndLeaveOnlyWhenItHasThem) {
  CLevelScreen* level = LoadLevel();
  Take();
  level->ButtonPress("hint");
  level->ButtonDepress("hint");
  level->ButtonMouseEnter("hint");
  level->ButtonMouseLeave("hint");
  EXPECT_EQ(Take(), (Lines{"button hint", "button enter hint", "button leave hint"}));

  Run("CLevelTest.OnButtonEnter = nil CLevelTest.OnButtonLeave = 5 CLevelTest.OnDefaultButtonPress = nil");
  level->ButtonMouseEnter("hint");
  level->ButtonMouseLeave("hint");
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(ErrorCount(), 0) << "optional handlers";
  level->ButtonPress("hint");
  EXPECT_EQ(ErrorCount(), 1) << "a press handler is required";
}

TEST_F(LevelTest, DestroyingTheLevelEndsEveryPartOnceAndClearsPlayField) {
  CLevelScreen* level = LoadLevel();
  Place("lamp", "big.png", 100, 100, 1);
  Run("play_field:GetObject('lamp'):AddParticleSystem('none.psi', 'none', false)");
  Frame();
  Take();
  const int errorsBefore = ErrorCount();
  const std::string usersBefore = engine_test::ReadFile(saveFolder + "data/users.xml");
  std::remove((saveFolder + "data/users.xml").c_str());

  Run("play_field:GetLevelScreen():DestroySelf()");
  EXPECT_FALSE(level->GetPlayField()->GetObjects().empty()) << "still listed until the deletion";
  Frame();
  Lines calls = Take();
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls, (Lines{"destroy", "inv before destroy", "meta before destroy", "panel before destroy"}));
  EXPECT_EQ(Eval("play_field"), "nil");
  EXPECT_EQ(app->GetEntityManager()->FindEntity("CLevelTest"), nullptr);
  EXPECT_EQ(Kestrum::CSingleton<CGameManager>::Instance().GetCurrentScreen(), nullptr);
  EXPECT_EQ(engine_test::ReadFile(saveFolder + "data/users.xml"), usersBefore) << "players saved again";
  Frame(2);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(ErrorCount(), errorsBefore);
}

// A second level's play field owns the global; the first one's deletion
// leaves it alone.
TEST_F(LevelTest, TheLastPlayFieldKeepsTheGlobal) {
  CLevelScreen* first = LoadLevel();
  CLevelScreen* second = LoadLevel();
  ASSERT_NE(first, second);
  first->DestroySelfImpl();
  Frame();
  const luabind::object global = luabind::globals(State())["play_field"];
  EXPECT_EQ(luabind::object_cast<CPlayField*>(global), second->GetPlayField());
  EXPECT_EQ(Eval("play_field:GetLevelScreen():GetName()"), "CLevelTest");
}

// A script may put a deleted play field back into the global; the next play
// field to go leaves it there, and the scripts get the error when they use it.
TEST_F(LevelTest, APlayFieldGoingWhileTheGlobalNamesADeletedOneLeavesIt) {
  CLevelScreen* first = LoadLevel();
  Run("FIRST = play_field");
  CLevelScreen* second = LoadLevel();
  first->DestroySelfImpl();
  Frame();
  Run("play_field = FIRST");
  second->DestroySelfImpl();
  Frame();
  EXPECT_EQ(Eval("pcall(function() return play_field:GetTool() end)"), "false");
  EXPECT_EQ(ErrorCount(), 0);
}

// A level that replaces itself from one of its own callbacks.
TEST_F(LevelTest, ALevelCanReplaceItselfFromItsOwnCallbacks) {
  const char* const callbacks[] = {"OnDefaultUpdate", "OnObjectMouseDown", "OnDefaultButtonPress",
                                   "OnDefaultObjectMouseEnter", "OnDefaultLoaded"};
  for (const char* callback : callbacks) {
    SCOPED_TRACE(callback);
    Run("replaced = 0");
    WriteData(kLevelFile, std::string(kLevelScript) + "function CLevelTest:" + callback +
                              "() if replaced == 0 then replaced = 1 play_field:GetLevelScreen():DestroySelf() "
                              "load_level('CLevelTest', '" + kLevelFile + "') end end\n");
    CLevelScreen* first = LoadLevel();
    ASSERT_NE(first, nullptr);
    Place("lamp", "big.png", 100, 100, 1);
    MoveTo(300, 300);
    Frame();
    first->ButtonPress("go");
    MoveTo(110, 110);
    Press();
    Frame();
    Release();
    Frame(3);
    EXPECT_EQ(Eval("replaced"), "1");
    auto* current = dynamic_cast<CLevelScreen*>(Kestrum::CSingleton<CGameManager>::Instance().GetCurrentScreen());
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(Eval("play_field == nil"), "false");
    EXPECT_EQ(luabind::object_cast<CPlayField*>(luabind::globals(State())["play_field"]), current->GetPlayField());
    Run("CLevelTest = nil");
    WriteData(kLevelFile, kLevelScript);
    current->DestroySelfImpl();
    Frame(3);
  }
  EXPECT_EQ(ErrorCount(), 0);
}

// A play field a script makes for a level stays a root entity and outlives
// the level; it then goes on as a play field without one.
TEST_F(LevelTest, APlayFieldMadeByAScriptOutlivesItsLevel) {
  LoadLevel();
  Run("own = CPlayField(play_field:GetLevelScreen()) own:GetLevelScreen():DestroySelf()");
  Frame(3);
  EXPECT_EQ(Eval("own:GetLevelScreen()"), "nil");
  MoveTo(50, 50);
  Press();
  Frame();
  Release();
  Frame();
  Run("own:Destroy()");
  Frame(2);
  EXPECT_EQ(Eval("play_field"), "nil");
}

struct BrokenLevelCase {
  const char* name;
  const char* script;  // the level file
  const char* className;
  int errorsOnLoad;
  bool loadFails;  // the error goes back to load_level's caller
  const char* error = "";  // what the log says
};

// A level whose script or class fails still stands; it just has no script
// object, so nothing is called on it and no frame reports an error.
TEST_F(LevelTest, BrokenLevelScriptsAndClassesLeaveALevelWithoutScriptObject) {
  const BrokenLevelCase cases[] = {
      {"missing class", "", "CNoSuchLevel", 1, false, "attempt to call global 'CNoSuchLevel' (a nil value)"},
      {"syntax error", "CLevelTest = ", "CLevelTest", 2, false},
      {"class call fails", "CLevelTest = function() error('no level', 0) end", "CLevelTest", 1, false},
      {"class gives back nothing", "CLevelTest = function() end", "CLevelTest", 0, false},
      {"OnDefaultLoaded missing", "CLevelTest = Class('level')", "CLevelTest", 0, true},
      {"OnDefaultLoaded fails",
       "CLevelTest = Class('level') function CLevelTest:OnDefaultLoaded() error('not loaded', 0) end", "CLevelTest",
       0, true},
  };
  for (const BrokenLevelCase& c : cases) {
    SCOPED_TRACE(c.name);
    Run("CLevelTest = nil");
    WriteData(kLevelFile, c.script);
    const int errorsBefore = ErrorCount();
    Run(std::string("ok, message = pcall(load_level, '") + c.className + "', '" + kLevelFile + "')");
    EXPECT_EQ(Eval("ok"), c.loadFails ? "false" : "true") << Eval("message");
    EXPECT_EQ(ErrorCount() - errorsBefore, c.errorsOnLoad);
    EXPECT_NE(engine_test::ReadFile(saveFolder + "Log.html").find(c.error), std::string::npos) << c.error;
    auto* level = dynamic_cast<CLevelScreen*>(Kestrum::CSingleton<CGameManager>::Instance().GetCurrentScreen());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetLuaObject().is_valid(), c.loadFails);
    if (!c.loadFails) {
      Frame();
      Place("lamp", "big.png", 100, 100, 1);
      MoveTo(110, 110);
      Press();
      Frame(2);
      Release();
      Frame();
      level->ButtonPress("hint");
      level->ButtonMouseEnter("hint");
      EXPECT_EQ(ErrorCount() - errorsBefore, c.errorsOnLoad) << "no calls without a script object";
    }
    level->DestroySelfImpl();
    Frame(2);  // a level that has not joined the frames yet goes at the second
    EXPECT_EQ(Kestrum::CSingleton<CGameManager>::Instance().GetCurrentScreen(), nullptr);
  }
}

}  // namespace
}  // namespace level_test
