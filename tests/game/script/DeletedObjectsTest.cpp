// Scripts keep references to engine objects that the engine deletes later:
// an entity of a screen the player has left, a button's image a setter
// replaced, the timer of a closed screen... A call through such a reference
// is a script error, "the object was deleted", and the game goes on; it
// never reaches the freed object (the sanitizers would stop the test).
#include "ZOLTFramework/EntityManager.h"
#include "tests/game/app/GameAppTestSupport.h"

namespace {

class DeletedObjectsTest : public game_app_test::GameAppTest {
 protected:
  void SetUp() override { ASSERT_TRUE(app.Init()); }

  // Runs a chunk; false when it raised an error.
  bool RunChunk(const std::string& code) {
    const int before = DeletedErrors() + OtherErrors();
    // The same error again would be counted, not written.
    GameLog::Instance().WriteCounts();
    Kestrum::CScriptManager::Instance().DoString(code);
    return DeletedErrors() + OtherErrors() == before;
  }
  int CountInLog(const std::string& text) const {
    const std::string log = engine_test::ReadFile(saveFolder + "Log.html");
    int count = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  }
  int DeletedErrors() const { return CountInLog("the object was deleted"); }
  int OtherErrors() const { return CountInLog("<FONT color=\"red\">Error:</FONT>") - DeletedErrors(); }

  GameApp app;
};

struct KeptCase {
  const char* what;
  const char* keep;  // keeps a reference, then has the object deleted
  const char* use;   // a use of the reference after the deletion
};

TEST_F(DeletedObjectsTest, EveryKindOfObjectAnswersALaterCallWithAScriptError) {
  const char* const kMoon = "'data/texture/minimal/moon.png'";
  const std::string moon = kMoon;
  const std::string sparkle = "GetAnimation('Sparkle')";
  const std::string button = "CreateButton(" + sparkle + ", " + sparkle + ", " + sparkle + ", 'b', nil)";
  const std::string keeps[] = {
      // An entity of a screen that went.
      "SCREEN = CreateScreen() KEPT = CreateTextEntityWOLocalization(MAIN_FONT, 'kept') KEPT:AttachTo(SCREEN)"
      " SCREEN:Destroy()",
      "KEPT = CreateAutoRegisterEntity() KEPT:Destroy()",
      // Made by a script constructor.
      "KEPT = CTextEntity('kept') KEPT:Destroy()",
      "KEPT = CreateSlider() KEPT:Destroy()",
      "KEPT = CreateScreen() KEPT:Destroy()",
      "local s = CreateScreen() KEPT = s:GetTimer() s:Destroy()",
      // A button's image that a setter replaced.
      "local b = " + button + " KEPT = b:GetSpriteUp() b:SetSpriteUp(b:GetSpriteOver())",
      "local s = CreateSlider() s:SetNumbersTexture(" + moon + ", 8, 8) KEPT = s:GetNumbersAnimation()"
      " s:SetNumbersTexture(" + moon + ", 8, 8)",
      "KEPT = CreateAnimationEffector() KEPT:Destroy()",
      // A composition element its sequence let go, with its effector and image.
      "local q = CreateCompositionSequence() q:AttachTo(CreateAutoRegisterEntity())"
      " KEPT = CreateCompositionElement(" + moon + ")"
      " EFFECTOR = KEPT:GetEffector() IMAGE = KEPT:GetTexture() q:AddElement(KEPT) q:RemoveElement(KEPT)",
      "local p = CreateParticleSystemEntity('none.psi', '') KEPT = p:GetParticleSystem() INFO = KEPT.info"
      " p:Destroy()",
  };
  const KeptCase cases[] = {
      {"the text of a screen that went", keeps[0].c_str(), "KEPT:SetXY(10, 20)"},
      {"an entity", keeps[1].c_str(), "KEPT:SetXY(10, 20)"},
      {"an entity made by a constructor", keeps[2].c_str(), "KEPT:SetText('x')"},
      {"through its clipper", keeps[2].c_str(), "KEPT:SetClippingRect(0, 0, 1, 1)"},
      {"a control", keeps[3].c_str(), "KEPT:SetValue(0.5)"},
      {"a screen", keeps[4].c_str(), "KEPT:GetTimer()"},
      {"a screen as a listener", keeps[4].c_str(), "CreateButton('', '', '', 'b', KEPT)"},
      {"a screen's timer", keeps[5].c_str(), "KEPT:Clear()"},
      {"a button's image", keeps[6].c_str(), "KEPT:GetWidth()"},
      {"a button's image given back", keeps[6].c_str(), "CreateButton(KEPT, KEPT, KEPT, 'c', nil)"},
      {"a slider's animation", keeps[7].c_str(), "KEPT:SetFrame(2)"},
      {"an effector", keeps[8].c_str(), "KEPT:SetMode(4)"},
      {"a composition element", keeps[9].c_str(), "KEPT:SetHotSpot(1, 1)"},
      {"its effector", keeps[9].c_str(), "EFFECTOR:SetKey(1, 0, 1)"},
      {"its image", keeps[9].c_str(), "IMAGE:GetFrame()"},
      {"a particle system", keeps[10].c_str(), "KEPT:Fire()"},
      {"its description", keeps[10].c_str(), "INFO.fDirection = 1"},
  };
  for (const KeptCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(RunChunk(c.keep)) << c.keep;
    for (int update = 0; update < 2; ++update) app.GetEntityManager()->Update(0.0f);  // joined, then deleted
    const int before = DeletedErrors();
    EXPECT_FALSE(RunChunk(c.use)) << c.use;
    EXPECT_EQ(DeletedErrors(), before + 1) << c.use;
    EXPECT_TRUE(RunChunk("assert(CreateAutoRegisterEntity():GetName() == '')"));  // the game goes on
  }
  EXPECT_EQ(OtherErrors(), 0);
}

// The usual swap of two images: the image taken first is freed by the first
// setter, so the second setter is refused with the error instead of copying
// freed memory.
TEST_F(DeletedObjectsTest, SwappingAButtonsImagesThroughTheGettersIsRefusedCleanly) {
  ASSERT_TRUE(RunChunk("B = CreateButton(GetAnimation('Sparkle'), GetAnimation('CursorDefault'),"
                       " GetAnimation('Sparkle'), 'b', nil)"));
  EXPECT_FALSE(RunChunk("local up = B:GetSpriteUp() B:SetSpriteUp(B:GetSpriteOver()) B:SetSpriteOver(up)"));
  EXPECT_EQ(DeletedErrors(), 1);
  EXPECT_TRUE(RunChunk("assert(B:GetSpriteUp():GetWidth() == 32 and B:GetSpriteOver():GetWidth() == 32)"));
}

}  // namespace

// The engine's own objects: the application (APP), the game manager (GM),
// its players, their lists and stores. A script may keep them past the
// game's end, where the finalizers of the scripts run.
class KeptEngineObjectsTest : public game_app_test::GameAppTest {};

TEST_F(KeptEngineObjectsTest, TheEnginesOwnObjectsKeptPastTheirEndAnswerWithAScriptError) {
  {
    GameApp app;
    ASSERT_TRUE(app.Init());
    CGameManager& manager = Kestrum::CSingleton<CGameManager>::Instance();
    ASSERT_TRUE(manager.AddPlayer("Anna"));
    ASSERT_TRUE(manager.SetCurrPlayer("Anna"));
    ASSERT_TRUE(Run("KEPT = { app = APP, gameApp = GetGameApp(), engine = GetEngine(), gm = GM,"
                    " manager = GetGameManager(), player = GM:GetCurrPlayer(), players = GM:GetPlayers(),"
                    " state = GM:GetCurrPlayer().gameState }"));
    ASSERT_TRUE(Run("assert(KEPT.players:get(0).name == 'Anna' and KEPT.state:GetPath() ~= '')"));
  }
  const char* const uses[] = {
      "KEPT.app:GetCurrentTime()",
      "KEPT.gameApp:IsFullScreen()",
      "KEPT.engine:GetCursor()",
  };
  const char* const managerUses[] = {
      "KEPT.gm:GetProfilesCount()",
      "KEPT.manager:GetCurrentScreen()",
      "local text = KEPT.gm.last_players_load_result_",
      "local name = KEPT.player.name",
      "KEPT.players:size()",
      "KEPT.players:get(0)",
      "KEPT.state:HasState('found')",
  };
  auto expectDeleted = [this](const char* use) {
    SCOPED_TRACE(use);
    const size_t before = ErrorRows().size();
    EXPECT_FALSE(Run(use));
    ASSERT_EQ(ErrorRows().size(), before + 1);
    EXPECT_NE(ErrorRows().back().find("the object was deleted"), std::string::npos) << ErrorRows().back();
  };
  // The application went first; the manager still answers.
  for (const char* use : uses) expectDeleted(use);
  EXPECT_TRUE(Run("assert(KEPT.player.name == 'Anna' and KEPT.gm:GetProfilesCount() == 1)"));
  Kestrum::CSingleton<CGameManager>::DestroyInstance();
  for (const char* use : managerUses) expectDeleted(use);
}
