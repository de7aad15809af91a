// A script may call a class's constructor by hand, Class.__init(self, ...),
// as a script class does to build its base, and may hand it any value as
// `self` ('.' for ':' is enough). Every bound constructor builds only into a
// new instance of its class (or of a script class derived from it); any
// other `self` is a script error naming the class, and nothing is built.
#include <set>
#include <sstream>

#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>

#include "ZOLTFramework/EntityManager.h"
#include "tests/game/app/GameAppTestSupport.h"

namespace {

class HandCalledConstructorsTest : public game_app_test::GameAppTest {
 protected:
  void SetUp() override { ASSERT_TRUE(app.Init()); }
  std::string LastError() const {
    const std::vector<std::string> rows = ErrorRows();
    return rows.empty() ? std::string() : rows.back();
  }

  GameApp app;
};

struct ConstructorCase {
  const char* className;
  const char* arguments;  // what the constructor takes after `self`
  bool cheapToMake;       // an instance of it may be made for the test
};

// Every constructor the game binds, each overload once.
const ConstructorCase kConstructors[] = {
    {"Rect", "", true},
    {"Rect", "1, 2, 3, 4", true},
    {"Vector", "", true},
    {"Vector", "1, 2", true},
    {"CGameStateRecord", "", true},
    {"CGameState", "'tag'", true},
    {"Sprite", "", true},
    {"AnimEntity", "", true},
    {"CParticleSystemEntity", "", true},
    {"CTextEntity", "'text'", true},
    {"AnimationEffector", "", true},
    {"AutoRegAnimationEffector", "", true},
    {"CButtonEntity", "'', '', '', 'b', nil", true},
    {"CButtonEntity", "GetAnimation('Sparkle'), GetAnimation('Sparkle'), GetAnimation('Sparkle'), 'b', nil", true},
    {"CButtonEntityEx", "CreateEmptyAnimation(8, 8), CreateEmptyAnimation(8, 8), CreateEmptyAnimation(8, 8), 'b', nil",
     true},
    {"CLevelScreen", "'CNoLevel', 'none.lua'", false},
    {"CPlayField", "nil", false},
};

TEST_F(HandCalledConstructorsTest, AForeignSelfIsAScriptErrorNamingTheClass) {
  for (const ConstructorCase& c : kConstructors) {
    const std::string name = c.className;
    const std::string more = *c.arguments ? std::string(", ") + c.arguments : std::string();
    SCOPED_TRACE(name + "(" + c.arguments + ")");
    std::string selves = "nil, {}, io.stdout, 'text', 1, " + std::string(name == "Rect" ? "Vector()" : "Rect()");
    if (c.cheapToMake) selves += ", " + name + "(" + c.arguments + ")";  // holds its object already
    const std::string chunk =
        "for _, self in ipairs({" + selves + "}) do"
        "  local ok, message = pcall(" + name + ".__init, self" + more + ")"
        "  assert(not ok, 'built into ' .. tostring(self))"
        "  assert(message:find('" + name + ".__init: self is not a new " + name + "', 1, true), message)"
        " end"
        " local ok, message = pcall(" + name + ".__init, nil" + more + ")"
        " assert(message:find(':1: ', 1, true), 'no script line in ' .. message)";
    EXPECT_TRUE(Run(chunk)) << LastError();
  }
}

// Scripts keep making objects the ordinary way, and a script class builds
// its base with its own `self`; with another value it gets the error.
TEST_F(HandCalledConstructorsTest, ScriptClassesAndOrdinaryConstructionStillWork) {
  EXPECT_TRUE(Run("local r = Rect(1, 2, 3, 4) assert(r.x1 == 1 and r.y2 == 4)"
                  " local t = CTextEntity('made') t:SetXY(3, 4) assert(t:GetX() == 3)")) << LastError();
  EXPECT_TRUE(Run("class 'Caption' (CTextEntity)"
                  " function Caption:__init(text) CTextEntity.__init(self, text) end"
                  " CAPTION = Caption('own') CAPTION:SetXY(3, 4) assert(CAPTION:GetX() == 3)")) << LastError();
  EXPECT_TRUE(Run("class 'Crooked' (CTextEntity)"
                  " function Crooked:__init(text) CTextEntity.__init({}, text) end"
                  " local ok, message = pcall(Crooked, 'x')"
                  " assert(not ok and message:find('CTextEntity.__init: self is not a new CTextEntity', 1, true),"
                  " message)")) << LastError();
  // An instance whose object was deleted holds it still: not new either.
  ASSERT_TRUE(Run("GONE = CTextEntity('gone') GONE:Destroy()")) << LastError();
  for (int update = 0; update < 2; ++update) app.GetEntityManager()->Update(0.0f);  // joined, then deleted
  EXPECT_TRUE(Run("local ok, message = pcall(CTextEntity.__init, GONE, 'again')"
                  " assert(not ok and message:find('self is not a new CTextEntity', 1, true), message)")) << LastError();
}

// The table above names every class that has a constructor.
TEST_F(HandCalledConstructorsTest, EveryBoundConstructorIsInTheTable) {
  std::set<std::string> listed;
  for (const ConstructorCase& c : kConstructors) listed.insert(c.className);
  lua_State* L = Kestrum::CScriptManager::Instance().GetState();
  std::string names;
  for (const auto& entry : luabind::detail::class_registry::get_registry(L)->get_classes()) {
    names += std::string(names.empty() ? "" : ", ") + "'" + entry.second->name() + "'";
  }
  ASSERT_TRUE(Run("CONSTRUCTED = {} for _, name in ipairs({" + names + "}) do"
                  "  local ok, init = pcall(function() return _G[name].__init end)"
                  "  if ok and init then CONSTRUCTED[#CONSTRUCTED + 1] = name end"
                  " end CONSTRUCTED = table.concat(CONSTRUCTED, ' ')"));
  lua_getglobal(L, "CONSTRUCTED");
  std::istringstream constructed(lua_tostring(L, -1) ? lua_tostring(L, -1) : "");
  lua_pop(L, 1);
  int count = 0;
  for (std::string name; constructed >> name; ++count) EXPECT_TRUE(listed.count(name)) << name;
  EXPECT_GE(count, 10);
}

}  // namespace
