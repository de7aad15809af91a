// Entities as the game ends and as their other owners delete them: the
// focus stack never keeps one that has gone, and while the entity manager
// deletes everything nothing new is made, so callbacks that open screens as
// they go cannot keep the end running.
#include <algorithm>

#include "ZOLTFramework/EntityManager.h"
#include "tests/game/app/GameAppTestSupport.h"

namespace {

// A screen class whose OnDefaultBeforeDestroy runs the global function
// BEFORE_DESTROY with the screen's script object.
constexpr const char* kEndingScreen =
    "CEndingScreen = setmetatable({}, { __call = function(c, name, screen)\n"
    "  return setmetatable({ screen = screen }, { __index = c }) end })\n"
    "function CEndingScreen:OnDefaultBeforeDestroy()\n"
    "  if BEFORE_DESTROY then BEFORE_DESTROY(self) end\n"
    "end\n";

class GameEndEntitiesTest : public game_app_test::GameAppTest {
 protected:
  GameEndEntitiesTest() { WriteScript("EndingScreen.lua", kEndingScreen); }

  std::vector<std::string> LogRows(const std::string& part) const {
    std::vector<std::string> rows;
    for (const std::string& row : ScriptRows()) {
      if (row.find(part) != std::string::npos) rows.push_back(row);
    }
    return rows;
  }
};

constexpr const char* kMakeEndingScreen = "CreateScriptedScreen('data/Scripts/EndingScreen.lua', 'CEndingScreen')";

// A dialog that gives the focus back to its opener as it goes: at the game's
// end the opener is deleted in its turn, and the next dialog's hand-over
// must not meet it in the focus stack.
TEST_F(GameEndEntitiesTest, FocusHandedOverAsTheGameEndsIsRefused) {
  {
    GameApp app;
    ASSERT_TRUE(app.Init());
    // Each dialog's opener is deleted after it, before the next dialog.
    ASSERT_TRUE(Run(std::string("local first = ") + kMakeEndingScreen +
                    " first:GetAssociatedLuaObject().opener = CreateScreen() local last = " + kMakeEndingScreen +
                    " last:GetAssociatedLuaObject().opener = CreateScreen()"
                    " HANDED = 0"
                    " function BEFORE_DESTROY(o)"
                    "   SetFocusTo(o.opener) HANDED = HANDED + 1 Log('handed over ' .. HANDED)"
                    " end"));
  }
  EXPECT_EQ(LogRows("handed over").size(), 2u);
  EXPECT_TRUE(HasRow("PushFocus"));
}

// Every way a script makes an entity or a screen is refused with a script
// error while the game ends; an overlay that opens a new one as it goes
// opens none.
TEST_F(GameEndEntitiesTest, NothingIsMadeWhileTheGameEnds) {
  const char* const makers[] = {
      "CreateScreen()",
      kMakeEndingScreen,
      "CreateAutoRegisterEntity()",
      "CTextEntity('made')",
      "CreateCompositionSequence()",
      "load_level('CNone', 'data/Scripts/None.lua')",
  };
  {
    GameApp app;
    ASSERT_TRUE(app.Init());
    std::string list = "MAKERS = {";
    for (const char* maker : makers) list += std::string("function() return ") + maker + " end, ";
    ASSERT_TRUE(Run(list + "}"));
    ASSERT_TRUE(Run(std::string(kMakeEndingScreen) +
                    " OPENED = 0"
                    " function BEFORE_DESTROY()"
                    "   OPENED = OPENED + 1"
                    "   if OPENED > 5 then return end"
                    "   for _, make in ipairs(MAKERS) do"
                    "     local ok, message = pcall(make)"
                    "     Log('made ' .. _ .. ': ' .. tostring(ok) .. ' ' .. tostring(message))"
                    "   end"
                    " end"));
  }
  // (Rows of one text in a row are written once, and counted.)
  const std::vector<std::string> made = LogRows("made ");
  ASSERT_EQ(made.size(), std::size(makers)) << "one overlay went, and opened none";
  for (const std::string& row : made) EXPECT_NE(row.find(": false "), std::string::npos) << row;
  for (const std::string& row : made) EXPECT_NE(row.find("the game is ending"), std::string::npos) << row;
}

// An entity the manager does not own (a composition element) given the
// focus, then deleted by its sequence, leaves the focus stack.
TEST_F(GameEndEntitiesTest, AnElementItsSequenceDeletesLeavesTheFocusStack) {
  GameApp app;
  ASSERT_TRUE(app.Init());
  ASSERT_TRUE(Run("local q = CreateCompositionSequence() q:AttachTo(CreateAutoRegisterEntity())"
                  " local e = CreateCompositionElement('data/texture/minimal/moon.png')"
                  " q:AddElement(e) SetFocusTo(e) q:RemoveElement(e)"
                  " SetFocusTo(CreateAutoRegisterEntity())"));

  const auto& focus = app.GetEntityManager()->GetFocusStack();
  EXPECT_EQ(focus.size(), 1u);
}

}  // namespace
