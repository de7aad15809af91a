// The global script API called from a script: every function once with
// ordinary arguments (asserting its answer where it has one) and with wrong
// ones. A wrong argument type or count, or a list index outside the list, is
// one reported script error and the script host goes on.
#include <string>
#include <vector>

#include "Kestrum/Audio/AudioManager.h"
#include "Kestrum/Core/CApplication.h"
#include "platform/GameLog.h"
#include "tests/game/manager/GameManagerTestSupport.h"

namespace {

using manager_test::GameManagerTest;

// One chunk of script and whether running it must add exactly one error row (true) or none
// (false).
struct ScriptCase {
  const char* code;
  bool isError;
};

// Each case runs through Run, which measures the change in the log's error rows around one
// DoString call and checks that the chunk left the Lua stack empty.
class GlobalScriptApiTest : public GameManagerTest {
 protected:
  void SetUp() override {
    GameManagerTest::SetUp();
    // The cards folder holds exactly two files, so the ParseDirectory case expects a size of 2;
    // the chunks reach the test folder through the FOLDER global set below.
    port::os::paths::CreateFolders(mFolder + "cards/");
    manager_test::WriteFile(mFolder + "cards/b.png", "b");
    manager_test::WriteFile(mFolder + "cards/a.png", "a");
    // lua_setglobal pops the pushed string, so the stack is back to zero before the first case
    // runs.
    lua_pushstring(State(), mFolder.c_str());
    lua_setglobal(State(), "FOLDER");
  }

  // Compares row counts rather than row texts, so a chunk that raises two errors, or one that
  // raises none, fails just like a chunk that raises the wrong kind.
  void Run(const ScriptCase& c) {
    const size_t errorsBefore = ErrorRows().size();
    Kestrum::CScriptManager::Instance().DoString(c.code);
    // The same error in the next call is written again, not counted as a
    // repeat.
    GameLog::Instance().WriteCounts();
    // The count of error rows only grows, so this unsigned subtraction does not wrap.
    EXPECT_EQ(ErrorRows().size() - errorsBefore, c.isError ? 1u : 0u) << c.code;
    // A binding that pushed a value and left it, even on the error path, would show here as a
    // nonzero top.
    EXPECT_EQ(lua_gettop(State()), 0) << c.code;
  }
};

// Without an engine the sound, input and resource functions answer like an
// engine without that part: nothing loaded, nothing pressed.
TEST_F(GlobalScriptApiTest, EveryFunctionWithOrdinaryAndWrongArguments) {
  // Each function gets a call with valid arguments, then calls with too few arguments or with a
  // table where a string or number belongs; each wrong call must add one error row and no more.
  const ScriptCase cases[] = {
      {"assert(LoadSound('click', 'click.wav') == false)", false},
      {"LoadSound('click')", true},
      {"LoadSound({}, 'click.wav')", true},
      {"assert(LoadMusic('theme', 'theme.ogg') == false)", false},
      {"LoadMusic()", true},
      {"assert(LoadAmbientSound('wind', 'wind.ogg') == false)", false},
      {"LoadAmbientSound('wind', {})", true},
      {"assert(IsAmbientSoundLoaded('wind') == false)", false},
      {"IsAmbientSoundLoaded()", true},
      {"PlaySound('click')", false},
      {"PlaySound()", true},
      {"PlayMusic('theme', true)", false},
      {"PlayMusic('theme', false, 'OnThemeEnd')", false},
      {"PlayMusic('theme', false, 'OnEnd', {})", false},
      {"PlayMusic('theme')", true},
      {"PlayMusic('theme', {}, 'OnThemeEnd')", true},
      {"StopMusic('theme', true) StopMusic('theme', false)", false},
      {"StopMusic('theme')", true},
      {"PlayAmbientSound('wind', true)", false},
      {"PlayAmbientSound({}, true)", true},
      {"StopAmbientSound('wind', true) StopAmbientSound('wind', false)", false},
      {"StopAmbientSound()", true},
      {"assert(GetCurrentMusicTrackName() == '' and GetCurrentAmbientSoundTrackName() == '')", false},
      {"assert(Input_KeyDown(27) == false and Input_GetKey() == 0 and Input_GetKeyState(1) == false)", false},
      {"Input_KeyDown()", true},
      {"Input_GetKeyState('escape')", true},
      {"local p = GetMousePos() assert(p.x == 0 and p.y == 0)", false},
      {"assert(GetAnimation('walk') == nil)", false},
      {"GetAnimation()", true},
      {"assert(type(GetString('missing')) == 'string')", false},
      {"GetString()", true},
      {"SetStringTable()", true},
      {"assert(GetEngine() == nil and GetGameManager() == nil)", false},
      {"Log('hello') LogInt(42) LogFloat(0.1)", false},
      {"Log()", true},
      {"LogInt('many')", true},
      {"LogFloat({})", true},
      {"assert(GetRandomFloat(2, 5) == 2)", false},
      {"GetRandomFloat(2)", true},
      {"assert(IsDebugMode() == false and IsBuildForCustomerMode() == true)", false},
      {"assert(type(Timer) == 'function' and type(GTimerPaused) == 'function')", false},
      {"assert(IsDirectory(FOLDER .. 'cards') and not IsFileExists(FOLDER .. 'none.txt'))", false},
      {"IsDirectory()", true},
      {"assert(ExtractFilePath('data\\\\a.png') == 'data' and ExtractFileExtention('a.png') == 'png')", false},
      {"assert(type(ExtractFileName('data\\\\a.png')) == 'string')", false},
      {"ExtractFilePath(1, 2)", true},
      {"local l = ParseDirectory(FOLDER .. 'cards') assert(l:size() == 2)", false},
      {"local l = ParseDirectoryEx(FOLDER, true) assert(l:size() >= 1)", false},
      {"ParseDirectoryEx(FOLDER)", true},
      {"assert(ParseToolsDirectory(FOLDER .. 'tools'):size() == 0)", false},
      {"assert(ParseToolsDirectory(FOLDER .. 'tools2', 'inv', 'wnd'):size() == 0)", false},
      {"ParseToolsDirectory(FOLDER, 'inv')", true},
      {"MakePositionKeysBySpline(nil, Vector(), Vector(1, 1), Vector(2, 2), Vector(3, 3), 4, 1.0, 0.0)", false},
      {"MakePositionKeysBySpline(nil, Vector())", true},
  };
  for (const ScriptCase& c : cases) Run(c);
}

// LogInt and LogFloat write their numbers as text behind the same "Lua: " prefix that Log uses.
TEST_F(GlobalScriptApiTest, LogRowsCarryTheScriptPrefix) {
  Kestrum::CScriptManager::Instance().DoString("Log('hello') LogInt(-7) LogFloat(0.1)");
  // Only the last three Info rows are compared, so Info rows written by the fixture's setup do not
  // matter.
  const std::vector<std::string> rows = Rows("color=\"black\">Info");
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(rows.end() - 3, rows.end()),
            (std::vector<std::string>{"Lua: hello", "Lua: -7", "Lua: 0.100000001"}));
}

// Vector arithmetic and Rect fields must work, and the list's get and erase must refuse an index
// outside the list. In a two-element list, index 2 and index -1 are both errors, and so is get(0)
// on an empty list.
TEST_F(GlobalScriptApiTest, ValueAndListClasses) {
  const ScriptCase cases[] = {
      {"local v = Vector(3, 4)\n"
       "assert(v:Length() == 5 and (v + v).x == 6 and (v - Vector(1, 1)).y == 3)\n"
       "assert((-v).x == -3 and (v * 2).y == 8 and (v / 2).x == 1.5 and v == Vector(3, 4))\n"
       "assert(Vector().x == 0 and math.abs(Vector(1, 0):Angle(Vector(0, 1)) - math.pi / 2) < 1e-5)\n"
       "local r = Vector(1, 0) r:Rotate(math.pi) assert(math.abs(r.x + 1) < 1e-5)\n"
       "assert(rawequal(r:Rotate(0), r))\n"
       "local t = Vector(0, 2):Rotate(0) collectgarbage() collectgarbage() assert(t.y == 2)\n"
       "v.x = 7 assert(v.x == 7)",
       false},
      {"Vector('a', 'b')", true},
      {"Vector(1, 2) + 3", true},
      {"local r = Rect(1, 2, 3, 4) r.x1 = 0 assert(r.x1 == 0 and r.y1 == 2 and r.x2 == 3 and r.y2 == 4 and Rect().x2 == 0)",
       false},
      {"Rect(1, 2)", true},
      {"local l = ExplodeString('a b c', ' ')\n"
       "l:push_back('d') l:erase(0)\n"
       "assert(l:size() == 3 and l:get(0) == 'b' and l:get(2) == 'd')\n"
       "l:clear() assert(l:size() == 0)",
       false},
      {"ExplodeString('a b', ' '):get(2)", true},
      {"ExplodeString('a b', ' '):get(-1)", true},
      {"ExplodeString('a b', ' '):erase(2)", true},
      {"ExplodeString('a b', ' '):push_back()", true},
      {"assert(ParseToolsDirectory(FOLDER .. 'none'):size() == 0)", false},
      {"ParseToolsDirectory(FOLDER .. 'none'):get(0)", true},
  };
  for (const ScriptCase& c : cases) Run(c);
}

// GetPlayers answers with the manager's players in the order they were added, so index 1 is Boris
// and index 2 lies past the end.
TEST_F(GlobalScriptApiTest, ThePlayersListHoldsTheManagersLivePlayers) {
  CGameManager& gm = Manager();
  gm.AddPlayer("Anna");
  gm.AddPlayer("Boris");
  Run({"local gm = GetGameManager() local players = gm:GetPlayers()\n"
       "assert(players:size() == 2 and players:get(1).name == 'Boris')",
       false});
  // Index 2 equals the size of the list, 2, so the call is an out-of-range error.
  Run({"GetGameManager():GetPlayers():get(2)", true});
}

// An application with an audio manager (no device) but no window.
class AudibleApplication : public Kestrum::CApplication {
 public:
  // Only the audio manager is set. It is freed and nulled in the destructor, so no pointer to the
  // freed manager stays on the application.
  AudibleApplication() { mAudioManager = new AudioManager(); }
  ~AudibleApplication() override {
    delete mAudioManager;
    mAudioManager = nullptr;
  }
};

// While app is alive, GetEngine reaches it from the script. The cursor name that the script sets
// lands in mCursorSprite, and GetRandomFloat draws within its range instead of giving back its
// lower bound.
TEST_F(GlobalScriptApiTest, WithAnEngineTheFunctionsReachItsParts) {
  AudibleApplication app;
  // Without a sound device a load succeeds and holds nothing.
  Run({"assert(LoadSound('click', 'click.wav') == true)\n"
       "local engine = GetEngine() engine:SetCursor('Hand') assert(engine:GetCursor() == 'Hand')\n"
       "local r = GetRandomFloat(2, 5) assert(r >= 2 and r <= 5)",
       false});
  EXPECT_EQ(app.mCursorSprite, "Hand");
  // The script's LoadSound reported true, yet the manager holds no sound, because there is no
  // device to load it into.
  EXPECT_FALSE(app.GetAudioManager()->IsSoundLoaded("click"));
  // SetCursor with no argument is one error row even with an engine present.
  Run({"GetEngine():SetCursor()", true});
}

}  // namespace
