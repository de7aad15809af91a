// The game's start-up and shutdown against the scripts: what runs when, what
// each script phase can see, and how missing or broken scripts and a failed
// engine start are reported.
#include <algorithm>
#include <filesystem>
#include <functional>

#include "src/Screens/Level/PlayField/CFactory.h"
#include "tests/game/app/GameAppTestSupport.h"

namespace game_app_test {
namespace {

using Lines = std::vector<std::string>;

size_t Position(const Lines& rows, const std::string& row) {
  return static_cast<size_t>(std::find(rows.begin(), rows.end(), row) - rows.begin());
}

TEST_F(GameAppTest, StartUpAndShutdownCallTheScriptsInTheWrittenOrder) {
  {
    GameApp app;
    ASSERT_TRUE(app.Init());
    EXPECT_EQ(window.title, "Ombrisca: Teralune") << "the title comes from the string table";
    EXPECT_EQ(app.GetCursorMode(), Kestrum::CURSOR_CUSTOM);
    EXPECT_FALSE(app.mDrawCursor);
    EXPECT_TRUE(Kernel()->GetBoolState(RunInBackground));
    EXPECT_FALSE(Kestrum::CConsole::Current()->IsVisible()) << "no script failed";
    EXPECT_NE(dynamic_cast<Kestrum::CFactory*>(app.GetFactory().get()), nullptr) << "game objects are the game's";
    // StartApplication asked for the exit a tenth of a second later.
    EXPECT_TRUE(app.Run());
    EXPECT_TRUE(app.mQuit);
    const std::string ini = engine_test::ReadFile(saveFolder + "app.ini");
    EXPECT_NE(ini.find(app.IsFullScreen() ? "Windowed=0" : "Windowed=1"), std::string::npos) << ini;
  }
  EXPECT_TRUE(port::os::paths::Exists(saveFolder + "data/users.xml"));

  const Lines late = {"APP", "MouseHolder", "GetGameApp", "SetRegisteredFontSettings", "MAIN_FONT"};
  auto seen = [&](const std::string& what, std::vector<bool> visible) {
    std::string row = what;
    for (size_t i = 0; i < late.size(); ++i) row += " " + late[i] + "=" + (visible[i] ? "true" : "false");
    return row;
  };
  EXPECT_EQ(ScriptRows(), (Lines{"Constants.lua SCR_W=1024 SCR_H=768 GM=false",
                                 seen("GameInit.lua GM=true", {false, false, false, false, false}),
                                 seen("RegisterConsoleCommands", {true, true, true, true, true}),
                                 seen("InitResources", {true, true, true, true, true}),
                                 "StartApplication cursor mode 1", "PerformExit"}));

  // Constants.lua runs before the engine starts, GameInit.lua after its
  // entity manager exists.
  const Lines rows = Rows();
  EXPECT_LT(Position(rows, "Info: Lua: Constants.lua SCR_W=1024 SCR_H=768 GM=false"),
            Position(rows, "Info: HGE is created."));
  EXPECT_LT(Position(rows, "Info: EntityManager is created."),
            Position(rows, "Info: Lua: " + seen("GameInit.lua GM=true", {false, false, false, false, false})));
  EXPECT_EQ(ErrorRows(), Lines{});
}

TEST_F(GameAppTest, TheEditionChoosesTheSaveFolderAndTheTitle) {
  WriteScript("Constants.lua", "IS_COLLECTORS_EDITION = true\n");
  UseEdition("CE");
  GameApp app;
  EXPECT_EQ(app.GetSaveFolder(), saveFolder);
  ASSERT_TRUE(app.Init());
  EXPECT_EQ(window.title, "Ombrisca: Teralune Collector's Edition");
}

// With no save folder that can be written (a read-only home, a HOME that is
// not UTF-8) the player's files go into a folder of their own beside the
// game: never into the game's data folder, never over its shipped app.ini.
TEST_F(GameAppTest, WithoutASaveFolderTheFilesGoBesideTheGameNotIntoIt) {
  namespace fs = std::filesystem;
  const std::string blocked = port::testing::MakeTempFolder("blocked");
  engine_test::WriteFile(blocked + "file", "x");
  for (auto kind : {port::os::SpecialFolder::AppData, port::os::SpecialFolder::CommonAppData,
                    port::os::SpecialFolder::LocalAppData}) {
    folders.folders[kind] = blocked + "file/";  // its parent is a file: not even root can make it
  }
  auto contents = [](const std::string& folder) {
    Lines names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      names.push_back(entry.path().string() + " " + std::to_string(entry.is_regular_file() ? entry.file_size() : 0));
    }
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::string shippedIni = engine_test::ReadFile(appFolder + "app.ini");
  const Lines data = contents(appFolder + "data");
  {
    GameApp app;
    EXPECT_EQ(app.GetSaveFolder(), appFolder + "saves/");
    ASSERT_TRUE(app.Init());
    EXPECT_TRUE(app.Run());
  }
  EXPECT_EQ(engine_test::ReadFile(appFolder + "app.ini"), shippedIni);
  EXPECT_EQ(contents(appFolder + "data"), data);
  EXPECT_TRUE(fs::exists(appFolder + "saves/app.ini"));
  EXPECT_TRUE(fs::exists(appFolder + "saves/data/users.xml"));
  // The rows written before the start-up named the folder went to the
  // test's log.
  const std::string log = engine_test::ReadFile(saveFolder + "Log.html") +
                          engine_test::ReadFile(appFolder + "saves/Log.html");
  EXPECT_NE(log.find("Unable to find suitable folder to save data."), std::string::npos);
  EXPECT_NE(log.find("The save folder \"" + blocked + "file/Narvelo Game Studios/Ombrisca - Teralune/SE/\" cannot be "
                     "used: it cannot be made: Not a directory"),
            std::string::npos);
}

// The game's script names are the engine's own: a global of the same name
// that GameInit.lua happens to leave does not keep them from the scripts.
TEST_F(GameAppTest, AScriptGlobalNamedGameAppDoesNotHideTheGamesNames) {
  const std::string init = engine_test::ReadFile(appFolder + "data/Scripts/GameInit.lua");
  WriteScript("GameInit.lua", init + "\nGameApp = {}\n");
  GameApp app;
  ASSERT_TRUE(app.Init());
  EXPECT_TRUE(Run("assert(GetGameApp() == APP and APP:GetCursorMode() == 1)"));
  EXPECT_EQ(ErrorRows(), Lines{});
}

// A missing or broken script is an Error row and a visible console; the
// start-up goes on, as every script call is protected. An engine that
// cannot start ends the start-up before any game script.
struct FailureCase {
  const char* name;
  std::function<void(GameAppTest&)> prepare;
  bool initResult;
  const char* error;  // part of an Error row
  bool started;       // StartApplication ran
};

class ScriptFailureTest : public GameAppTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ScriptFailureTest, IsReportedAndTheStartUpGoesOnAsWritten) {
  const FailureCase& c = GetParam();
  c.prepare(*this);
  {
    GameApp app;
    EXPECT_EQ(app.Init(), c.initResult);
    if (c.initResult) {
      ASSERT_NE(Kestrum::CConsole::Current(), nullptr);
      EXPECT_TRUE(Kestrum::CConsole::Current()->IsVisible());
    }
  }
  EXPECT_TRUE(HasRow(c.error)) << ::testing::PrintToString(ErrorRows());
  const Lines rows = ScriptRows();
  const auto starts = std::count_if(rows.begin(), rows.end(),
                                    [](const std::string& r) { return r.rfind("StartApplication", 0) == 0; });
  EXPECT_EQ(starts, c.started ? 1 : 0);
  if (!c.initResult) {
    EXPECT_FALSE(HasRow("GameInit.lua")) << "no game script after a failed engine start";
  }
}

void RemoveScript(GameAppTest& t, const std::string& name) {
  port::os::paths::Remove(t.appFolder + "data/Scripts/" + name);
}

INSTANTIATE_TEST_SUITE_P(
    GameApp, ScriptFailureTest,
    ::testing::Values(
        FailureCase{"ConstantsMissing", [](GameAppTest& t) { RemoveScript(t, "Constants.lua"); }, true,
                    "cannot open data/Scripts/Constants.lua", true},
        FailureCase{"ConstantsBroken",
                    [](GameAppTest& t) { t.WriteScript("Constants.lua", "IS_COLLECTORS_EDITION = = 1\n"); }, true,
                    "data/Scripts/Constants.lua:1:", true},
        // Nothing of the engine exists yet while the constants run.
        FailureCase{"ConstantsCallTheGame",
                    [](GameAppTest& t) { t.WriteScript("Constants.lua", "IS_COLLECTORS_EDITION = false\nGM:SavePlayers()\n"); },
                    true, "data/Scripts/Constants.lua:2:", true},
        FailureCase{"GameInitMissing", [](GameAppTest& t) { RemoveScript(t, "GameInit.lua"); }, true,
                    "cannot open data/Scripts/GameInit.lua", false},
        FailureCase{"GameInitBroken", [](GameAppTest& t) { t.WriteScript("GameInit.lua", "function InitResources(\n"); },
                    true, "data/Scripts/GameInit.lua:", false},
        FailureCase{"NoWindow", [](GameAppTest& t) { t.window.createResult = false; }, false, "Error HGE creating.",
                    false}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_app_test
