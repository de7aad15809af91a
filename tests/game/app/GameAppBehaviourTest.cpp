// The running game application: pending and named cursors, focus changes,
// messages, full-screen changes, exit, and the fonts it loads.
#include <algorithm>
#include <memory>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <vector>

#include "ZOLTFramework/CEntity.h"
#include "ZOLTFramework/EntityManager.h"
#include "hge/hgeAnimation.h"
#include "hge/hgeFont.h"
#include "resources/ResourceScriptManager.h"
#include "tests/game/app/GameAppTestSupport.h"

namespace game_app_test {
namespace {

using Lines = std::vector<std::string>;

class RunningGameTest : public GameAppTest {
 protected:
  void SetUp() override { ASSERT_TRUE(app.Init()); }

  std::string CursorName() const { return app.GetCursor() ? app.GetCursor()->mName : std::string(); }
  bool RunsInBackground() { return Kernel()->GetBoolState(RunInBackground); }
  int Count(const std::string& row) const {
    const Lines rows = ScriptRows();
    return static_cast<int>(std::count(rows.begin(), rows.end(), row));
  }

  GameApp app;
};

TEST_F(RunningGameTest, APendingCursorIsAppliedOnceItsDelayHasRunOut) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, float>> requests;
    std::vector<float> frames;
    std::vector<const char*> cursorAfterEachFrame;
  };
  const Case cases[] = {
      {"no delay: the next frame", {{"CursorGlass", 0.0f}}, {0.01f}, {"CursorGlass"}},
      {"counted down by frame time", {{"CursorGlass", 0.25f}}, {0.125f, 0.125f}, {"CursorDefault", "CursorGlass"}},
      {"a later request replaces the pending one",
       {{"CursorGlass", 0.125f}, {"CursorActive", 0.25f}},
       {0.125f, 0.125f},
       {"CursorDefault", "CursorActive"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.SetCustomCursor("CursorDefault");
    for (const auto& [name, delay] : c.requests) app.SetCustomCursor(name, delay);
    for (size_t i = 0; i < c.frames.size(); ++i) {
      app.Frame(c.frames[i]);
      EXPECT_EQ(CursorName(), c.cursorAfterEachFrame[i]) << "frame " << i;
    }
    EXPECT_EQ(app.GetPendingCursor(), "");
  }
}

TEST_F(RunningGameTest, NamedCursorsPairTheirAnimationWithTheirSystemCursor) {
  ASSERT_EQ(CursorName(), "CursorDefault");
  hgeAnimation* arrow = app.GetCursor()->mAnimation;
  ASSERT_NE(arrow, nullptr) << "the resource script's animation of the name";
  EXPECT_TRUE(arrow->IsPlaying());
  EXPECT_EQ(app.GetCursor()->mSystemCursor, 0u) << "the system arrow";

  // The current name again changes nothing, not even the animation's frame.
  arrow->SetFrame(1);
  app.SetCustomCursor("CursorDefault");
  EXPECT_EQ(arrow->GetFrame(), 1);

  struct Case {
    const char* name;
    const char* systemCursor;  // the window call that made it; null: the arrow
    bool animated;
  };
  const Case cases[] = {
      {"CursorGlass", "LoadCursorResource 107", false},
      {"CursorActive", "LoadCursorResource 32649", false},  // the hand
      {"CursorDoorLeftDown", "LoadCursorResource 105", false},
      {"CursorEmpty", "LoadCursorResource 112", false},
      {"Sparkle", nullptr, true},  // outside the table: the arrow and its animation
      {"Nothing", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int loads = window.Count("LoadCursorResource");
    app.SetCustomCursor(c.name);
    ASSERT_EQ(CursorName(), c.name);
    const std::shared_ptr<Kestrum::CCursor> cursor = app.GetCursor();
    EXPECT_EQ(cursor->mAnimation != nullptr, c.animated);
    if (c.systemCursor) {
      EXPECT_EQ(window.Count(c.systemCursor), 1);
      EXPECT_NE(cursor->mSystemCursor, 0u);
    } else {
      EXPECT_EQ(window.Count("LoadCursorResource"), loads);
      EXPECT_EQ(cursor->mSystemCursor, 0u);
    }
    // Made once, then taken from the cache.
    app.SetCustomCursor("CursorDefault");
    app.SetCustomCursor(c.name);
    EXPECT_EQ(app.GetCursor(), cursor);
    EXPECT_EQ(window.Count("LoadCursorResource"), loads + (c.systemCursor ? 1 : 0));
  }

  // Cursor mode 3 shows the current cursor's system cursor.
  app.SetCustomCursor("CursorGlass");
  app.SetCursorMode(Kestrum::CURSOR_SYSTEM);
  EXPECT_EQ(window.cursor, app.GetCursor()->mSystemCursor);
}

// The system cursors the game made go with it.
TEST_F(GameAppTest, TheSystemCursorsGoWithTheGame) {
  auto app = std::make_unique<GameApp>();
  ASSERT_TRUE(app->Init());
  std::vector<CursorHandle> made;
  for (const char* name : {"CursorGlass", "CursorActive"}) {
    app->SetCustomCursor(name);
    made.push_back(app->GetCursor()->mSystemCursor);
  }
  app.reset();
  for (CursorHandle handle : made) EXPECT_EQ(window.Count("FreeCursor " + std::to_string(handle)), 1) << handle;
}

// Delayed calls may outlive the game, and its kernel: the global timer is
// the game manager's. The second after a focus loss then finds no
// application and changes nothing; a script call finds no APP (here the
// start-up script's delayed PerformExit) and is a script error, not a call
// into freed memory.
TEST_F(GameAppTest, DelayedCallsMayOutliveTheGame) {
  auto app = std::make_unique<GameApp>();
  ASSERT_TRUE(app->Init());
  app->FocusLost();
  app.reset();
  // Nothing holds the kernel any more.
  CStringTable::GetInstance().Load("no-such-table.csv");
  Kestrum::CResourceManager::GetInstance().Clear();
  CGameManager& manager = Kestrum::CSingleton<CGameManager>::Instance();
  for (int frame = 0; frame < 3; ++frame) manager.UpdateGlobalTimer(1.0f);
  const Lines errors = ErrorRows();
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                          [](const std::string& row) { return row.find("'APP'") != std::string::npos; }));
}

TEST_F(RunningGameTest, AfterAFocusLossTheLoopRunsOnForOneSecond) {
  Kernel()->SetBoolState(RunInBackground, false);
  app.FocusLost();
  EXPECT_EQ(Count("AppFocusLost"), 1);
  EXPECT_TRUE(RunsInBackground());
  // The focus comes back at once; the second still runs out. An action
  // fires in the frame after its delay has been counted down.
  app.FocusGain();
  EXPECT_EQ(Count("AppFocusGain"), 1);
  for (int frame = 1; frame <= 4; ++frame) {
    app.Frame(0.25f);
    EXPECT_TRUE(RunsInBackground()) << "frame " << frame;
  }
  app.Frame(0.25f);
  EXPECT_FALSE(RunsInBackground());

  // A paused global timer holds it.
  ASSERT_TRUE(Run("GTimerPause()"));
  app.FocusLost();
  for (int frame = 0; frame < 10; ++frame) app.Frame(0.25f);
  EXPECT_TRUE(RunsInBackground());
  ASSERT_TRUE(Run("GTimerContinue()"));
  for (int frame = 0; frame < 5; ++frame) app.Frame(0.25f);
  EXPECT_FALSE(RunsInBackground());
}

TEST_F(RunningGameTest, MessagesGoToTheScriptsOnceTheyAreReady) {
  app.DisplayMessage("Warning", "Cannot switch");
  EXPECT_EQ(Count("DisplayMessage Warning/Cannot switch"), 1);
  EXPECT_EQ(Boxes(), Lines{});
}

TEST_F(GameAppTest, BeforeTheScriptsAreReadyMessagesAreBoxes) {
  GameApp app;
  app.DisplayMessage("Warning", "Cannot switch");
  EXPECT_EQ(Boxes(), Lines{"Warning/Cannot switch"});
  // Focus changes reach no script either.
  app.FocusLost();
  app.FocusGain();
  app.FullScreenChange();
  EXPECT_EQ(ScriptRows(), Lines{"Constants.lua SCR_W=1024 SCR_H=768 GM=false"});
}

TEST_F(RunningGameTest, AFullScreenChangeIsToldToTheScriptsAndKeptInThePlayer) {
  app.FullScreenChange();  // no player: nothing to keep
  EXPECT_EQ(Count("FullScreenChange"), 1);

  ASSERT_TRUE(Run("GM:AddPlayer('Anna') GM:SetCurrPlayer('Anna')"));
  Kestrum::SPlayer* anna = Kestrum::CSingleton<CGameManager>::Instance().GetCurrPlayer();
  ASSERT_NE(anna, nullptr);
  anna->preferences.fullScreen = !app.IsFullScreen();
  app.FullScreenChange();
  EXPECT_EQ(anna->preferences.fullScreen, app.IsFullScreen());
  EXPECT_EQ(Count("FullScreenChange"), 2);
}

TEST_F(RunningGameTest, ClosingTheWindowSavesAndEndsTheLoopThroughTheQuitFlag) {
  ASSERT_TRUE(Run("GM:AddPlayer('Anna')"));
  Kernel()->WriteIniInt("SYSTEM", "Windowed", 7);
  EXPECT_FALSE(app.Exit()) << "the kernel must not end the loop itself";
  EXPECT_TRUE(app.mQuit);
  const std::string ini = engine_test::ReadFile(saveFolder + "app.ini");
  EXPECT_NE(ini.find(app.IsFullScreen() ? "Windowed=0" : "Windowed=1"), std::string::npos) << ini;
  EXPECT_NE(engine_test::ReadFile(saveFolder + "data/users.xml").find("<Player Name=\"Anna\"/>"), std::string::npos);
  EXPECT_TRUE(port::os::paths::Exists(saveFolder + "data/Anna_state.xml"));
}

// The screens still there when the game ends call their scripts as they go;
// a script that reaches the application through APP then finds all of it
// (it found an application already half destroyed, its game part gone).
TEST_F(GameAppTest, ScreensEndingWithTheGameStillReachTheWholeApplication) {
  WriteScript("Ending.lua",
              "CEnding = setmetatable({}, { __call = function(c) return setmetatable({}, { __index = c }) end })\n"
              "function CEnding:OnDefaultBeforeDestroy()\n"
              "  APP:SetCustomCursor('CursorActive')\n"
              "  Log('ending with cursor mode ' .. APP:GetCursorMode())\n"
              "end\n");
  {
    GameApp app;
    ASSERT_TRUE(app.Init());
    ASSERT_TRUE(Run("CreateScriptedScreen('data/Scripts/Ending.lua', 'CEnding')"));
  }
  EXPECT_EQ(ScriptRows().back(), "ending with cursor mode 1");
  EXPECT_TRUE(HasRow("EntityManager is destroyed: ")) << "the engine's end still reports its entities";
}

// At the game's end the screens go one by one; a screen that asks for the
// current screen as it goes is told of none, never of one deleted before it.
TEST_F(GameAppTest, AScreenEndingWithTheGameIsToldOfNoCurrentScreen) {
  WriteScript("Asking.lua",
              "CAsking = setmetatable({}, { __call = function(c) return setmetatable({}, { __index = c }) end })\n"
              "function CAsking:OnDefaultBeforeDestroy()\n"
              "  Log('current screen at the end: ' .. tostring(GM:GetCurrentScreen()))\n"
              "end\n");
  {
    GameApp app;
    ASSERT_TRUE(app.Init());
    ASSERT_TRUE(Run("local first = CreateScreen() GM:SetCurrentScreen(first)"
                    " CreateScriptedScreen('data/Scripts/Asking.lua', 'CAsking')"));
  }
  EXPECT_EQ(ScriptRows().back(), "current screen at the end: nil");
}

// What the factories make for a script belongs to nobody until an owner
// takes it: what none took goes with the game (after the entities, which
// may still show it), and what an owner took goes once, with its owner.
TEST_F(GameAppTest, ObjectsMadeForScriptsThatNoOwnerTookGoWithTheGame) {
  const std::string moon = "'data/texture/minimal/moon.png'";
  std::vector<std::weak_ptr<const void>> lives;
  {
    GameApp app;
    ASSERT_TRUE(app.Init());
    ASSERT_TRUE(Run("A = CreateAnimationByTextureName(" + moon + ") E = CreateEmptyAnimation(4, 4)"
                    " C = CloneAnimation(A) G = CreateAnimation(" + moon + ", 0, 0, 4, 4, 1, 1)"
                    " EL = CreateCompositionElement(" + moon + ")"
                    " S = CreateCompositionSequence() INNER = CreateCompositionSequence() S:AddElement(INNER)"
                    " TAKEN = CreateCompositionElement(" + moon + ") S2 = CreateCompositionSequence()"
                    " S2:AddElement(TAKEN) S2:AttachTo(CreateAutoRegisterEntity())"
                    " B = CreateButtonEx(A, E, C, 'shows them', nil)"));
    lua_State* L = Kestrum::CScriptManager::Instance().GetState();
    for (const char* name : {"A", "E", "C", "G"}) {
      lives.push_back(luabind::object_cast<hgeSprite*>(luabind::globals(L)[name])->LifeToken());
    }
    for (const char* name : {"EL", "S", "INNER", "TAKEN", "S2"}) {
      lives.push_back(luabind::object_cast<ZOLTFramework::CEntity*>(luabind::globals(L)[name])->LifeToken());
    }
    for (int frame = 0; frame < 2; ++frame) app.GetEntityManager()->Update(0.0f);
  }
  for (size_t i = 0; i < lives.size(); ++i) EXPECT_TRUE(lives[i].expired()) << i;
  EXPECT_TRUE(HasRow("Objects made for scripts that no owner took are deleted: 6"));
}

TEST_F(RunningGameTest, TheStartUpFontsAndTheScriptsFontSettings) {
  Kestrum::CResourceManager& cache = Kestrum::CResourceManager::GetInstance();
  auto font = [&](const char* file) { return cache.GetFont(std::string("data/Font/") + file).Get(); };
  ASSERT_NE(font("main.fnt"), nullptr);
  EXPECT_FLOAT_EQ(font("main.fnt")->scale, 0.7f);
  EXPECT_FLOAT_EQ(font("inventory.fnt")->tracking, -6.0f);
  EXPECT_FLOAT_EQ(font("menu_font.fnt")->scale, 1.0f);

  EXPECT_TRUE(Run("SetRegisteredFontSettings('data/Font/notebook.fnt', 2, 3, 4, '0x80FF0000')"));
  EXPECT_FLOAT_EQ(font("notebook.fnt")->scale, 2.0f);
  EXPECT_FLOAT_EQ(font("notebook.fnt")->tracking, 3.0f);
  EXPECT_FLOAT_EQ(font("notebook.fnt")->spacing, 4.0f);
  EXPECT_EQ(font("notebook.fnt")->GetColor(), 0x80FF0000u);
  EXPECT_TRUE(Run("SetRegisteredFontSettings('data/Font/notebook.fnt', 1, 0, 1)"));
  EXPECT_EQ(font("notebook.fnt")->GetColor(), 0xFFFFFFFFu);
  // A font file that does not exist is left alone.
  EXPECT_TRUE(Run("SetRegisteredFontSettings('data/Font/none.fnt', 1, 0, 1)"));
}

}  // namespace
}  // namespace game_app_test
