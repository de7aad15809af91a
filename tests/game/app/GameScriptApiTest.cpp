// The script names of a started game: the game application's own, and the
// global functions that need a running engine (textures, animations, focus),
// each called with ordinary and with wrong arguments; and every name of
// every written start-up binding, reachable once the game has started.
#include <filesystem>
#include <sstream>

#include "Kestrum/Engine/CAnimation.h"
#include "ZOLTFramework/EntityManager.h"
#include "port/testing/ImageFixtures.h"
#include "tests/game/app/GameAppTestSupport.h"

namespace game_app_test {
namespace {

using Lines = std::vector<std::string>;

class StartedGameTest : public GameAppTest {
 protected:
  void SetUp() override { ASSERT_TRUE(app.Init()); }

  void WriteImage(const std::string& path, const std::vector<uint8_t>& bytes) {
    port::os::paths::CreateFolders(appFolder + path.substr(0, path.rfind('/') + 1));
    engine_test::WriteFile(appFolder + path, std::string(bytes.begin(), bytes.end()));
  }
  std::vector<uint8_t> Png() { return port::testing::PngBytes(4, 4, std::vector<uint32_t>(16, 0xFF336699u)); }

  GameApp app;
};

TEST_F(StartedGameTest, EveryGameFunctionWithOrdinaryAndWrongArguments) {
  WriteImage("tex/a.JPG", port::testing::JpegBytes(4, 4, std::vector<uint32_t>(16, 0xFF808080u)));
  WriteImage("tex/a.png", Png());
  engine_test::WriteFile(appFolder + "tex/a.bmp", "BM");
  struct Case {
    const char* code;
    bool ok;
  };
  const Case cases[] = {
      {"assert(GetGameApp() == APP and APP:GetCursorMode() == 1)", true},
      {"GetGameApp(1)", false},
      {"APP:SetCustomCursor('CursorGlass') APP:SetCustomCursor('CursorDefault', 0.5)", true},
      {"APP:SetCustomCursor()", false},
      {"APP:SetCustomCursor('CursorGlass', 'soon')", false},
      {"APP:SetCursorMode(3) assert(APP:GetCursorMode() == 3) APP:SetCursorMode(1)", true},
      {"APP:SetCursorMode('custom')", false},
      {"assert(type(APP:GetCurrentTime()) == 'number' and type(APP:IsFullScreen()) == 'boolean')", true},
      {"APP:OpenUrlFromFile('data/none.url') APP:Minimize() APP:SetTrackMouseNotOverWindow(false)", true},
      {"APP:OpenUrlFromFile()", false},
      {"APP:SetTrackMouseNotOverWindow()", false},
      {"APP:PushDebugInfoString('fps 60')", true},
      {"APP:PushDebugInfoString()", false},
      {"APP.Exit()", false},
      {"SetRegisteredFontSettings('data/Font/main.fnt', 0.7, 0, 1)", true},
      {"SetRegisteredFontSettings('data/Font/main.fnt', 0.7)", false},
      {"assert(bitwise_and(12, 10) == 8 and bitwise_or(12, 10) == 14 and bitwise_xor(12, 10) == 6)", true},
      {"assert(bitwise_not(0) == -1 and bitwise_and(-1, 255) == 255)", true},
      {"bitwise_and(1)", false},
      {"bitwise_not('x')", false},
      {"assert(SCR_W == 1024 and SCR_H == 768 and MouseHolder ~= nil)", true},
      {"assert(PreCacheTexture('tex/a.JPG') == true and PreCacheTexture('tex/a.bmp') == false)", true},
      {"assert(PreCacheTexture('tex/none.png') == false)", true},
      {"PreCacheTexture()", false},
      {"PreCacheDirectory('tex') PreCacheDirectory('none')", true},
      {"PreCacheDirectory({})", false},
      {"ANIMATION = CreateAnimation('tex/a.png', 0, 0, 2, 2, 2, 10) assert(ANIMATION:GetFrames() == 2)", true},
      {"CreateAnimation('tex/a.png', 0, 0, 2, 2)", false},
      {"local s = CreateSpriteEntity() SetFocusTo(s) ReleaseFocus(s)", true},
      {"SetFocusTo(nil) ReleaseFocus(nil)", true},
      {"SetFocusTo('screen')", false},
      {"ReleaseFocus()", false},
      {"assert(ParseCardsDirectory('none'):size() == 0)", true},
      {"ParseCardsDirectory()", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.code), c.ok) << c.code;
  // A script's animation goes to the entity it is given to; this one to none.
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // The ANIMATION global is handed to no entity, so the test deletes it itself: object_cast gives
  // back the CAnimation pointer the script global holds.
  delete luabind::object_cast<Kestrum::CAnimation*>(luabind::globals(L)["ANIMATION"]);
}

TEST_F(StartedGameTest, FocusFromTheScriptsGoesToTheEntityManager) {
  ASSERT_TRUE(Run("FOCUSED = CreateSpriteEntity() SetFocusTo(FOCUSED)"));
  // A reference to the manager's own focus stack, so it also shows the change made by the later
  // ReleaseFocus script.
  const std::list<ZOLTFramework::CEntity*>& stack = app.GetEntityManager()->GetFocusStack();
  ASSERT_FALSE(stack.empty());
  // The entity SetFocusTo pushed is taken from the back of the stack and kept only to compare
  // against after the release.
  ZOLTFramework::CEntity* focused = stack.back();
  ASSERT_TRUE(Run("ReleaseFocus(FOCUSED)"));
  // A count of zero means ReleaseFocus left no copy of the entity anywhere in the stack, not just
  // off its top.
  EXPECT_EQ(std::count(stack.begin(), stack.end(), focused), 0);
}

TEST_F(StartedGameTest, TexturesTheScriptsLoad) {
  // A ".png" that is missing is looked for as ".dds".
  WriteImage("tex/only.dds", port::testing::DdsBytes(port::gfx::fmt::A8R8G8B8, 4, 4, std::vector<uint32_t>(16, ~0u)));
  std::unique_ptr<Kestrum::CAnimation> fromDds(script_api::CreateAnimation("tex/only.png", 0, 0, 4, 4, 1, 1));
  // A non-zero texture handle shows the ".dds" file was loaded in place of the missing ".png".
  EXPECT_NE(fromDds->GetTexture(), 0u);
  std::unique_ptr<Kestrum::CAnimation> none(script_api::CreateAnimation("tex/none.png", 0, 0, 4, 4, 1, 1));
  // With neither file present an animation is still made, with texture handle 0.
  EXPECT_EQ(none->GetTexture(), 0u);

  // Every texture of the folder and its sub-folders stays cached.
  WriteImage("deep/b.png", Png());
  WriteImage("deep/sub/c.png", Png());
  Kestrum::CResourceManager& cache = Kestrum::CResourceManager::GetInstance();
  // The cache's texture memory is measured before and after, since the precache calls hand back
  // nothing about what they loaded.
  const unsigned before = cache.GetTexturesMemorySize();
  script_api::PreCacheDirectory("deep");
  const unsigned cached = cache.GetTexturesMemorySize();
  EXPECT_GT(cached, before);
  // A backslash path names the same cached texture as the forward-slash one: the size check below
  // shows nothing new was loaded.
  EXPECT_TRUE(script_api::PreCacheTexture("deep\\sub\\c.png"));
  EXPECT_TRUE(script_api::PreCacheTexture("deep/b.png"));
  EXPECT_EQ(cache.GetTexturesMemorySize(), cached) << "both were cached already";
}

// A folder reached again through a link (the folder itself, a second way to
// a sub-folder) is walked once: its textures are cached once.
TEST_F(StartedGameTest, PrecachingWalksEachFolderOnce) {
  WriteImage("one/a.png", Png());
  WriteImage("loop/b.png", Png());
  WriteImage("loop/sub/c.png", Png());
  // The "self" link's target "." is resolved from its own folder, so it leads back to "loop"
  // itself.
  std::filesystem::create_directory_symlink(".", appFolder + "loop/self");
  // The "twin" link leads to "loop/sub", so c.png can be reached by two paths.
  std::filesystem::create_directory_symlink("sub", appFolder + "loop/twin");
  Kestrum::CResourceManager& cache = Kestrum::CResourceManager::GetInstance();
  const unsigned before = cache.GetTexturesMemorySize();
  script_api::PreCacheDirectory("one");
  // All the images are the same 4 × 4 PNG, so "one" is the cache cost of a single texture, and 3 *
  // one counts three textures.
  const unsigned one = cache.GetTexturesMemorySize() - before;
  ASSERT_GT(one, 0u);
  script_api::PreCacheDirectory("loop");
  EXPECT_EQ(cache.GetTexturesMemorySize() - before, 3 * one) << "a, b and c, each once";
}

TEST_F(StartedGameTest, TheFirstCardListFoundServesTheWholeRun) {
  port::os::paths::CreateFolders(appFolder + "empty/");
  WriteImage("cards/b.png", Png());
  WriteImage("cards/a.png", Png());
  WriteImage("cards/sub/c.png", Png());
  WriteImage("other/x.png", Png());
  // The empty list comes back with size 0 and is not kept, so the "cards" list below is the first
  // one that is kept.
  EXPECT_TRUE(Run("assert(ParseCardsDirectory('empty'):size() == 0)")) << "an empty list is not kept";
  EXPECT_TRUE(Run("local l = ParseCardsDirectory('cards')\n"
                  "assert(l:size() == 2 and l:get(0) == 'cards\\\\a.png' and l:get(1) == 'cards\\\\b.png')"));
  // The "other" folder holds one file, yet the list that comes back is the cards list found
  // earlier.
  EXPECT_TRUE(Run("local l = ParseCardsDirectory('other') assert(l:size() == 2 and l:get(0) == 'cards\\\\a.png')"));
}

// Every script name of every written start-up binding, and the game's own,
// is reachable from the scripts once the game has started.
TEST_F(StartedGameTest, EveryScriptNameIsReachableAfterStartUp) {
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  // Pushes the global, tests it against nil and pops it, so every check leaves the Lua stack as it
  // was; the final lua_gettop check relies on this.
  auto reachable = [&](const std::string& name) {
    lua_getglobal(L, name.c_str());
    const bool found = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return found;
  };
  int written = 0;
  for (const SStartupBinding* b = StartupBindingsBegin(); b != StartupBindingsEnd(); ++b) {
    // An entry with no bind function is skipped and not counted in "written".
    if (b->bind == nullptr) continue;
    ++written;
    // globals holds the binding's script names separated by whitespace, and each one is checked on
    // its own.
    std::istringstream names(b->globals);
    for (std::string name; names >> name;) {
      EXPECT_TRUE(reachable(name)) << "#" << b->position << " " << b->function << ": " << name;
    }
  }
  EXPECT_EQ(written, 42) << "every start-up binding is written";

  for (const char* name : {"GameApp", "GetGameApp", "SetRegisteredFontSettings", "bitwise_and", "bitwise_or",
                           "bitwise_xor", "bitwise_not", "SCR_W", "SCR_H", "APP", "MouseHolder", "GM", "Console",
                           "MAIN_FONT", "REGULAR_MODE"}) {
    EXPECT_TRUE(reachable(name)) << name;
  }
  for (const char* method : {"SetCustomCursor", "SetCursorMode", "GetCursorMode", "GetCurrentTime", "Exit",
                             "PerformExit", "IsFullScreen", "OpenUrlFromFile", "Minimize",
                             "SetTrackMouseNotOverWindow", "PushDebugInfoString", "SetCursor", "GetCursor"}) {
    // The methods are looked up as fields with "APP.", so this checks only that each exists, not
    // that it can be called.
    EXPECT_TRUE(Run(std::string("assert(APP.") + method + " ~= nil)")) << method;
  }
  // An empty stack shows that no lookup above left a value behind.
  EXPECT_EQ(lua_gettop(L), 0);
}

}  // namespace
}  // namespace game_app_test
