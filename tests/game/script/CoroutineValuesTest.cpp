// A value a script hands to the engine from inside a coroutine (an action's
// target set from a cut-scene, an end action's object) is kept by the engine
// long after the coroutine ended and was collected. Letting it go later, or
// copying it, must not reach the collected coroutine.
#include "ZOLTFramework/EntityManager.h"
#include "tests/game/app/GameAppTestSupport.h"

namespace {

class CoroutineValuesTest : public game_app_test::GameAppTest {
 protected:
  void SetUp() override { ASSERT_TRUE(app.Init()); }

  GameApp app;
};

struct KeptValueCase {
  const char* what;
  const char* make;     // makes KEPT, the object that keeps the value
  const char* handIn;   // run inside a coroutine
  const char* letGo;    // the engine lets the first value go
};

TEST_F(CoroutineValuesTest, AValueKeptFromACollectedCoroutineIsLetGoSafely) {
  const KeptValueCase cases[] = {
      {"a control's action target", "KEPT = CreateSlider()", "KEPT:SetAction('OnField', { note = 1 })",
       "KEPT:SetAction('OnOther', {})"},
      {"a composition sequence's end action", "KEPT = CreateCompositionSequence()",
       "KEPT:SetEndAction('OnEnd', { note = 1 })", "KEPT:SetEndAction('OnOther', {})"},
      {"a video's end action", "KEPT = CreateVideoEntity('none.ogv', '', false)",
       "KEPT:SetEndAction('OnEnd', { note = 1 })", "KEPT:SetEndAction('OnOther', {})"},
  };
  for (const KeptValueCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Run(c.make)) << ErrorRows().back();
    ASSERT_TRUE(Run(std::string("local gone = setmetatable({}, {__mode = 'k'})"
                                " local co = coroutine.create(function() ") + c.handIn + " end)"
                    " gone[co] = true assert(coroutine.resume(co)) co = nil collectgarbage() collectgarbage()"
                    " assert(next(gone) == nil, 'the coroutine is still there')"))
        << ErrorRows().back();
    EXPECT_TRUE(Run(c.letGo)) << ErrorRows().back();
    // Deleted with whatever it keeps now.
    ASSERT_TRUE(Run("KEPT:Destroy() KEPT = nil"));
    for (int update = 0; update < 2; ++update) app.GetEntityManager()->Update(0.0f);
  }
}

// The report's own case: the action set from a coroutine goes when the
// control is deleted with its screen.
TEST_F(CoroutineValuesTest, AControlDeletedWithItsScreenLetsItsActionGo) {
  ASSERT_TRUE(Run("SCREEN = CreateScreen() local field = CreateSlider() field:AttachTo(SCREEN)"
                  " local co = coroutine.create(function() field:SetAction('OnField', { note = 1 }) end)"
                  " coroutine.resume(co) co = nil collectgarbage()"
                  " SCREEN:Destroy() SCREEN = nil"));
  for (int update = 0; update < 2; ++update) app.GetEntityManager()->Update(0.0f);
  EXPECT_TRUE(Run("assert(CreateAutoRegisterEntity():GetName() == '')"));
}

}  // namespace
