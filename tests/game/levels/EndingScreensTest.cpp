// Screens and levels as they end: the scripts hear of the ending while the
// screen is whole and find it deleted afterwards; the engine's lists of
// entities (the controller's screens, the focus stack, the level's parts,
// the play field's objects) never keep one that is going, whatever the
// callbacks do meanwhile.
#include <algorithm>

#include "Kestrum/Core/ScriptManager.h"
#include "tests/game/levels/LevelTestSupport.h"

namespace level_test {
namespace {

using Kestrum::CScreenEx;

// A screen class that notes its calls as level_test's screens do, and
// whose OnDefaultGainFocus and OnDefaultBeforeDestroy also run the script
// texts in the globals ON_GAIN and ON_END with the screen as `s`.
constexpr const char* kActingCallbacks = R"lua(
local function act(self, what, text)
  note('acting ' .. what)
  if text then assert(load('local s = ...; ' .. text))(self.screen) end
end
function CActing:OnDefaultGainFocus() act(self, 'gain', ON_GAIN) end
function CActing:OnDefaultBeforeDestroy() act(self, 'before destroy', ON_END) end
)lua";

class EndingScreensTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    WriteData("data/Scripts/Screens/Acting.lua", ScreenScript("CActing", "acting") + kActingCallbacks);
    WriteData("data/Scripts/Screens/Menu.lua", ScreenScript("CMenu", "menu"));
  }

  CScreenEx* Current() { return Kestrum::CSingleton<CGameManager>::Instance().GetCurrentScreen(); }
  // Whether any list of the engine holds the entity.
  bool Listed(const ZOLTFramework::CEntity* entity) {
    EntityManager& manager = *app->GetEntityManager();
    auto holds = [entity](const auto& list) { return std::find(list.begin(), list.end(), entity) != list.end(); };
    const auto& screens = Kestrum::CSingleton<CGameManager>::Instance().GetScreens();
    return holds(manager.GetEntities()) || holds(manager.GetPending()) || holds(manager.GetRenderList()) ||
           holds(manager.GetFocusStack()) || holds(screens) || Current() == entity;
  }
};

// The level's end reaches ScreenDidFinish while the level is whole: a
// script that kept it reads its parts there, and gets "the object was
// deleted" once it has gone. The game's own way out (DestroySelf) and a
// plain Destroy end it alike.
TEST_F(EndingScreensTest, ScriptsToldOfALevelsEndFindItWholeThenDeleted) {
  Run("function ScreenDidFinish(s) note('finished ' .. s:GetName() .. ' ' .. LEVEL:GetPanel():GetName()) end");
  for (const char* end : {"LEVEL:DestroySelf()", "LEVEL:Destroy()"}) {
    SCOPED_TRACE(end);
    LoadLevel();
    Run("LEVEL = play_field:GetLevelScreen()");
    Take();
    Run(end);
    Frame();
    Lines calls = Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "finished CLevelTest CPanel"), calls.end());
    const std::string error = Eval("select(2, pcall(function() return LEVEL:GetPanel() end))");
    EXPECT_NE(error.find(":1: the object was deleted"), std::string::npos) << error;
  }
  EXPECT_EQ(ErrorCount(), 0);
}

// The screen below the one that goes gets the focus back and, in its
// OnDefaultGainFocus, makes the going one current again ("keep my popup in
// front"): it is refused, and the controller keeps the screen below.
TEST_F(EndingScreensTest, AScreenThatGoesCannotBeMadeCurrentAgain) {
  Run("KEEPER = CreateScriptedScreen('data/Scripts/Screens/Acting.lua', 'CActing')\n"
      "POPUP = CreateScriptedScreen('data/Scripts/Screens/Menu.lua', 'CMenu')\n"
      "GM:SetCurrentScreen(KEEPER) GM:SetCurrentScreen(POPUP)\n"
      "ON_GAIN = 'if POPUP then GM:SetCurrentScreen(POPUP) end'");
  Frame();
  auto* keeper = luabind::object_cast<CScreenEx*>(luabind::globals(State())["KEEPER"]);
  auto* popup = luabind::object_cast<CScreenEx*>(luabind::globals(State())["POPUP"]);
  Run("POPUP:Destroy()");
  Frame();
  EXPECT_EQ(Current(), keeper);
  EXPECT_FALSE(Listed(popup));
  EXPECT_EQ(Eval("GM:GetCurrentScreen():GetName()"), "CActing");
  EXPECT_GE(RowsWith("Warning", "is going"), 1);
  EXPECT_EQ(ErrorCount(), 0);
}

// Whatever a screen's own ending callback does with the screen, nothing
// takes it back: no list of the engine holds it once it is deleted.
TEST_F(EndingScreensTest, NothingTakesBackAScreenFromItsOwnEnding) {
  const char* const acts[] = {
      "GM:SetCurrentScreen(s)",
      "SetFocusTo(s)",
      "s:AttachTo(OTHER)",
      "OTHER:AttachElement(s)",
      "s:Show()",
      "OTHER:AttachTo(s)",
  };
  Run("OTHER = CreateScreen()");
  for (const char* act : acts) {
    SCOPED_TRACE(act);
    Run("ON_END = '" + std::string(act) + "'\n"
        "GOING = CreateScriptedScreen('data/Scripts/Screens/Acting.lua', 'CActing')\n"
        "GM:SetCurrentScreen(GOING)");
    Frame();
    auto* going = luabind::object_cast<CScreenEx*>(luabind::globals(State())["GOING"]);
    Take();
    Run("GOING:Destroy()");
    Frame();
    EXPECT_EQ(Take(), Lines{"acting before destroy"});
    EXPECT_FALSE(Listed(going));
    EXPECT_EQ(Eval("OTHER:HasChilds()"), "false");
    EXPECT_EQ(Eval("OTHER:GetParent()"), "nil");
    Frame();
  }
  EXPECT_EQ(ErrorCount(), 0);
}

// The level's parts moved elsewhere or taken off the level, then ended
// there: the level forgets them, the frames after go on, and the level
// still ends cleanly.
TEST_F(EndingScreensTest, ALevelForgetsItsPartsEndedElsewhere) {
  struct Case {
    const char* what;
    const char* script;
    CScriptedGameScreen* (CLevelScreen::*part)() const;
  };
  const Case cases[] = {
      {"the inventory moved onto a popup that closes",
       "local popup = CreateScreen() LEVEL:GetInventory():AttachTo(popup) popup:Destroy()",
       &CLevelScreen::GetInventory},
      {"the panel attached as an element of a popup that closes",
       "local popup = CreateScreen() popup:AttachElement(LEVEL:GetPanel()) popup:Destroy()",
       &CLevelScreen::GetPanel},
      {"the panel detached, then destroyed", "local p = LEVEL:GetPanel() p:Detach() p:Destroy()",
       &CLevelScreen::GetPanel},
      {"the meta-inventory detached, then destroyed",
       "local m = LEVEL:GetMetaInventory() m:Detach() m:Destroy()", &CLevelScreen::GetMetaInventory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CLevelScreen* level = LoadLevel();
    Run("LEVEL = play_field:GetLevelScreen()");
    Run(c.script);
    MoveTo(30, 30);
    Frame(2);
    EXPECT_EQ((level->*c.part)(), nullptr);
    Run("LEVEL:DestroySelf()");
    Frame();
  }
  // The play field itself, taken off the level and ended before it.
  CLevelScreen* level = LoadLevel();
  Place("lamp", "big.png", 100, 100, 1);
  Run("LEVEL = play_field:GetLevelScreen() play_field:Detach() play_field:Destroy()");
  Frame(2);
  EXPECT_EQ(level->GetPlayField(), nullptr);
  Run("LEVEL:DestroySelf()");
  Frame();
  EXPECT_EQ(ErrorCount(), 0);
}

// The collector may run while GetObjects hands out the objects, and a
// finalizer may then make more objects: the walk is over the objects as
// they were when it began.
TEST_F(EndingScreensTest, ObjectsMadeByFinalizersDuringGetObjectsWaitForTheNextWalk) {
  LoadLevel();
  Run(R"lua(
    local image = 'data/texture/icon.png'
    for i = 1, 300 do play_field:CreateObject('o' .. i, CreateAnimationByTextureName(image), i, 10, 0, 0, 1, 1) end
    -- A collector cycle that starts at once and runs in short steps; its
    -- finalizers run a few at each step.
    collectgarbage('setpause', 0)
    collectgarbage('setstepmul', 200)
    collectgarbage('collect')
    ran, during, made = 0, 0, 0
    for i = 1, 200 do
      setmetatable({}, { __gc = function()
        ran = ran + 1
        if not IN_WALK then return end
        during = during + 1
        for k = 1, 8 do
          made = made + 1
          play_field:CreateObject('late' .. made, CreateAnimationByTextureName(image), 0, 0, 0, 0, 1, 1)
        end
      end })
    end
    -- On until the cycle has begun to run them.
    repeat local t = {} until ran > 0
    pending = 200 - ran
    IN_WALK = true
    local walk = play_field:GetObjects()
    IN_WALK = false
    collectgarbage('setpause', 200)
    collectgarbage('setstepmul', 200)
    walked = 0
    for o in walk do walked = walked + 1 end
  )lua");
  ASSERT_NE(Eval("pending"), "0");
  ASSERT_NE(Eval("during"), "0") << "no finalizer ran during the walk";
  EXPECT_EQ(Eval("walked"), "300");
  EXPECT_EQ(Eval("made"), std::to_string(8 * std::stoi(Eval("during"))));
  EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
}  // namespace level_test
