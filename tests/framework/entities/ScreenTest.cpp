// Screens on the engine seam: fades frame by frame, finishing once whatever
// ends the screen, the movies and sounds that pause with it, the screen
// controller moving the focus between real screens, the animations a screen
// makes, and the script classes.
#include <algorithm>
#include <memory>

#include "Kestrum/Audio/CSoundEntity.h"
#include "Kestrum/Core/ScreenController.h"
#include "Kestrum/Engine/CAnimExEntity.h"
#include "Kestrum/Engine/CAnimation.h"
#include "Kestrum/Engine/CScreenEx.h"
#include "Kestrum/Video/CMovieEntity.h"
#include "hge/hgeAnimation.h"
#include "resources/CResourceManager.h"
#include "resources/ResourceScriptManager.h"
#include "tests/framework/entities/ScriptedEntityTestSupport.h"
#include "tests/hge/draw/RecordingHGE.h"

bool BindTimer();
bool BindAnimation();
bool BindEntity();
bool BindAnimEntity();
bool BindGUIControl();
bool BindScreenEntity();
bool BindScreenEx();
bool BindScreenController();

namespace entity_test {
namespace {

using Kestrum::CScreenEx;
using Strings = std::vector<std::string>;
using Steps = std::vector<float>;

// Writes every report of the screens it is delegate of.
class RecordingDelegate : public Kestrum::CScreenExDelegate {
 public:
  void ScreenDidFinish(CScreenEx* screen) override { calls.push_back("finish " + screen->GetName()); }
  void RemoveScreen(CScreenEx* screen) override { calls.push_back("remove " + screen->GetName()); }
  Strings calls;
};

class HookedScreen : public CScreenEx {
 public:
  HookedScreen(const std::string& name, Strings& log) : CScreenEx(name), mLog(log) {}
  void OnFinish() override {
    mLog.push_back(GetName() + ".OnFinish");
    Finish();  // a finish from the hook does nothing more
  }

 private:
  Strings& mLog;
};

// Children that write their Stop and Go, as "<name>.Stop" and "<name>.Go".
template <class Base>
class Noting : public Base {
 public:
  template <class... Args>
  Noting(const std::string& name, Strings& log, Args... args) : Base(args...), mLog(log) {
    this->SetName(name);
  }
  void Stop() override {
    mLog.push_back(this->GetName() + ".Stop");
    Base::Stop();
  }
  void Go() override {
    mLog.push_back(this->GetName() + ".Go");
    Base::Go();
  }

 private:
  Strings& mLog;
};

class ScreenTest : public ScriptedEntityTest {
 protected:
  void SetUp() override {
    ScriptedEntityTest::SetUp();
    kernel.AddFile("tile.png", "image");
    kernel.AddFile("main.res",
                   "Texture \"tiles\" { filename = \"tile.png\" }\n"
                   "Animation \"Walk\" { texture = \"tiles\" rect = 0, 0, 16, 16 frames = 4 fps = 10 }\n");
    resources = new ResourceScriptManager("main.res");
    engine.SetResourceManager(resources);
  }
  void TearDown() override {
    // The screens report to the delegates while they go.
    engine.DeleteManager();
    engine.SetResourceManager(nullptr);
    delete resources;
    Kestrum::CResourceManager::GetInstance().ReleaseTexture("tile.png");
    ScriptedEntityTest::TearDown();
  }

  // A screen that has joined the manager, reporting to the recording
  // delegate.
  CScreenEx* MakeScreen(const std::string& name) {
    auto* screen = new HookedScreen(name, log);
    screen->SetDelegate(&delegate);
    manager.Update(0);
    return screen;
  }
  template <class Child, class... Args>
  Child* MakeChild(const std::string& name, CEntity* parent, Args... args) {
    auto* child = new Noting<Child>(name, log, args...);
    child->AttachTo(parent);
    manager.RegisterEntity(child);
    return child;
  }
  // The opacity after each of `frames` updates.
  Steps Fade(CScreenEx* screen, int frames, float dt = 0.125f) {
    Steps steps;
    for (int i = 0; i < frames; ++i) {
      manager.Update(dt);
      steps.push_back(screen->GetOpacity());
    }
    return steps;
  }
  Strings TakeLog() {
    Strings taken;
    taken.swap(log);
    return taken;
  }

  RecordingDelegate delegate;
  Kestrum::CScreenController controller;
  drawtest::RecordingHGE kernel;
  ResourceScriptManager* resources = nullptr;
};

TEST_F(ScreenTest, FadesMoveTheOpacityBySpeedTimesTimeAndEndHiddenAndPaused) {
  CScreenEx* screen = MakeScreen("menu");
  screen->SetFadeSpeedMultiplier(2);
  RecordingEntity* child = Make("child", screen);
  manager.Update(0);

  screen->ScreenHide();
  EXPECT_TRUE(child->IsPaused());
  EXPECT_EQ(Fade(screen, 4), (Steps{0.75f, 0.5f, 0.25f, 0.0f}));
  EXPECT_TRUE(screen->IsHidden());
  EXPECT_TRUE(screen->IsPaused());
  EXPECT_FALSE(screen->IsInRenderList());
  EXPECT_EQ(Fade(screen, 1), (Steps{0.0f}));  // a paused screen stands still

  screen->ScreenShow();
  EXPECT_FALSE(child->IsPaused());
  EXPECT_TRUE(screen->IsInRenderList());
  EXPECT_EQ(Fade(screen, 4), (Steps{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_FALSE(screen->IsFadingIn());

  // Started at full opacity a fade-in ends in its first frame; at speed 0 a
  // fade never ends.
  screen->ScreenShow();
  Fade(screen, 1);
  EXPECT_FALSE(screen->IsFadingIn());
  screen->SetFadeSpeedMultiplier(0);
  screen->ScreenHide();
  EXPECT_EQ(Fade(screen, 3), (Steps{1, 1, 1}));
  EXPECT_TRUE(screen->IsFadingOut());

  // Hide is immediate and leaves the children running.
  screen->ScreenShow();
  child->Go();
  screen->Hide();
  EXPECT_TRUE(screen->IsHidden());
  EXPECT_FALSE(child->IsPaused());
}

TEST_F(ScreenTest, ScreenDestroyFinishesAtOnceAndDeletesTheScreenAfterItsFade) {
  CScreenEx* screen = MakeScreen("menu");
  screen->SetFadeSpeedMultiplier(4);
  Make("child", screen);
  manager.Update(0);

  screen->ScreenDestroy();
  EXPECT_EQ(delegate.calls, Strings{"finish menu"});
  EXPECT_EQ(log.back(), "menu.OnFinish");
  screen->Finish();
  EXPECT_EQ(Fade(screen, 2), (Steps{0.5f, 0.0f}));
  EXPECT_TRUE(screen->IsDestroyed());
  manager.Update(0.125f);  // deleted, with its child
  EXPECT_EQ(delegate.calls, (Strings{"finish menu", "remove menu"}));
  EXPECT_EQ(Calls("delete"), Strings{"child"});

  // A destroy request outlives a fade-in: the next fade-out of any kind
  // ends in destruction.
  CScreenEx* again = MakeScreen("again");
  again->SetFadeSpeedMultiplier(4);
  again->ScreenDestroy();
  again->ScreenShow();
  Fade(again, 1);
  again->ScreenHide();
  EXPECT_EQ(Fade(again, 2), (Steps{0.5f, 0.0f}));
  EXPECT_TRUE(again->IsDestroyed());
}

TEST_F(ScreenTest, EveryWayOfEndingAScreenFinishesItOnce) {
  struct Case {
    const char* name;
    void (*end)(CScreenEx&);
    bool hook;  // the destructor no longer reaches a derived screen's hook
  };
  const Case cases[] = {
      {"finish, then destroy", [](CScreenEx& s) { s.Finish(), s.Destroy(); }, true},
      {"destroy without finish", [](CScreenEx& s) { s.Destroy(); }, false},
      {"destroyed during its own fade-out", [](CScreenEx& s) { s.ScreenHide(), s.Destroy(); }, false},
      {"destroyed during its own fade-in", [](CScreenEx& s) { s.SetOpacity(0), s.ScreenShow(), s.Destroy(); }, false},
      {"ScreenDestroy, then destroyed during that fade", [](CScreenEx& s) { s.ScreenDestroy(), s.Destroy(); }, true},
      {"ScreenDestroy twice", [](CScreenEx& s) { s.ScreenDestroy(), s.ScreenDestroy(); }, true},
  };
  for (const Case& c : cases) {
    delegate.calls.clear();
    log.clear();
    CScreenEx* screen = MakeScreen("a");
    screen->SetFadeSpeedMultiplier(0.5f);
    c.end(*screen);
    for (int frame = 0; frame < 4; ++frame) manager.Update(1.0f);
    EXPECT_EQ(delegate.calls, (Strings{"finish a", "remove a"})) << c.name;
    EXPECT_EQ(log, c.hook ? Strings{"a.OnFinish"} : Strings{}) << c.name;
  }
  // Without a delegate nothing is reported and nothing breaks.
  CScreenEx* alone = MakeScreen("alone");
  alone->SetDelegate(nullptr);
  delegate.calls.clear();
  alone->ScreenDestroy();
  alone->Destroy();
  manager.Update(0);
  EXPECT_TRUE(delegate.calls.empty());
}

TEST_F(ScreenTest, MoviesAndSoundsPauseWithTheScreenAndAFadeOutStopsEveryChild) {
  CScreenEx* screen = MakeScreen("s");
  MakeChild<ZOLTFramework::CMovieEntity>("movie", screen);
  MakeChild<Kestrum::CSoundEntity>("sound", screen, std::string("no track"));
  MakeChild<CEntity>("plain", screen);
  CScreenEx* inner = MakeScreen("inner");
  inner->AttachTo(screen);
  MakeChild<Kestrum::CSoundEntity>("innerSound", inner, std::string("no track"));
  manager.Update(0);
  TakeLog();

  screen->Stop();
  EXPECT_TRUE(screen->IsPaused());
  EXPECT_EQ(TakeLog(), (Strings{"movie.Stop", "sound.Stop"}));
  screen->Go();
  EXPECT_EQ(TakeLog(), (Strings{"movie.Go", "sound.Go"}));

  // A fade-out stops every direct child; a child screen stops its own media.
  screen->ScreenHide();
  EXPECT_EQ(TakeLog(), (Strings{"movie.Stop", "sound.Stop", "plain.Stop", "innerSound.Stop"}));
  screen->ScreenShow();
  EXPECT_EQ(TakeLog(), (Strings{"movie.Go", "sound.Go", "plain.Go", "innerSound.Go"}));

  // Hide touches no child.
  screen->Hide();
  EXPECT_TRUE(TakeLog().empty());

  // ScreenDestroy stops the children, finishes, and stops them once more.
  screen->ScreenDestroy();
  EXPECT_EQ(TakeLog(), (Strings{"movie.Stop", "sound.Stop", "plain.Stop", "innerSound.Stop", "s.OnFinish",
                                "movie.Stop", "sound.Stop", "plain.Stop", "innerSound.Stop"}));
}

TEST_F(ScreenTest, TheControllerMovesTheFocusBetweenRealScreens) {
  CScreenEx* first = MakeScreen("first");
  CScreenEx* second = MakeScreen("second");

  controller.SetCurrentScreen(first);
  EXPECT_EQ(first->GetDelegate(), &controller);
  EXPECT_TRUE(first->HasFocus());
  controller.SetCurrentScreen(second);
  EXPECT_FALSE(first->HasFocus());
  EXPECT_TRUE(second->HasFocus());
  EXPECT_EQ(manager.GetFocusStack().back(), second);
  EXPECT_EQ(Kestrum::ScreenControllerLinks().timerOf(second), &second->GetTimer());

  // The current screen ends with a fade and goes: the one below it is
  // current again and has the focus.
  second->SetFadeSpeedMultiplier(4);
  second->ScreenDestroy();
  for (int frame = 0; frame < 5; ++frame) manager.Update(0.125f);
  EXPECT_EQ(controller.GetCurrentScreen(), first);
  EXPECT_EQ(controller.GetScreens(), std::vector<CScreenEx*>{first});
  EXPECT_TRUE(first->HasFocus());
  EXPECT_EQ(manager.GetFocusStack().back(), first);

  // A screen that goes while it is not current changes nothing else.
  CScreenEx* third = MakeScreen("third");
  controller.SetCurrentScreen(third);
  controller.SetCurrentScreen(first);
  third->Destroy();
  manager.Update(0);
  EXPECT_EQ(controller.GetCurrentScreen(), first);
  EXPECT_TRUE(first->HasFocus());

  controller.DetachScreens();
  EXPECT_EQ(first->GetDelegate(), nullptr);
}

// While the manager deletes its entities no screen is given the focus: the
// screen below a current one that goes is not made current on the way out.
TEST_F(ScreenTest, NoScreenGainsTheFocusWhileTheManagerDeletesThem) {
  struct FocusNotingScreen : HookedScreen {
    FocusNotingScreen(const std::string& name, Strings& log, Strings& gains) : HookedScreen(name, log), mGains(gains) {}
    void GainFocus() override {
      mGains.push_back(GetName());
      HookedScreen::GainFocus();
    }
    Strings& mGains;
  };
  Strings gains;
  auto* current = new FocusNotingScreen("current", log, gains);
  auto* below = new FocusNotingScreen("below", log, gains);
  manager.Update(0);
  controller.SetCurrentScreen(below);
  controller.SetCurrentScreen(current);
  EXPECT_EQ(gains, (Strings{"below", "current"}));
  gains.clear();
  engine.DeleteManager();
  EXPECT_EQ(gains, Strings{});
}

TEST_F(ScreenTest, TheTimerRunsWithTheScreenOnly) {
  CScreenEx* screen = MakeScreen("menu");
  int runs = 0;
  screen->GetTimer().Add([&] { ++runs; }, 0, "tick", true, 0, 1000, false);
  manager.Update(0.1f);
  EXPECT_GE(runs, 1);
  screen->ScreenHide();
  screen->SetFadeSpeedMultiplier(100);
  manager.Update(0.1f);  // ends the fade: hidden and paused
  const int before = runs;
  manager.Update(0.1f);
  EXPECT_EQ(runs, before);
}

TEST_F(ScreenTest, AnimationsTheScreenMakes) {
  CScreenEx* screen = MakeScreen("s");
  hgeAnimation* walk = resources->GetAnimation("Walk");
  ASSERT_NE(walk, nullptr);
  walk->Play();

  // By resource name: the entity plays its own copy, the resource stands.
  Kestrum::CAnimExEntity* byRef = screen->CreateAnimationByRef("Walk");
  ASSERT_NE(byRef->GetAnimation(), nullptr);
  EXPECT_NE(byRef->GetAnimation(), walk);
  EXPECT_EQ(byRef->GetParent(), screen);
  manager.Update(0);
  manager.Update(0.25f);  // the first update after Play starts the clock
  manager.Update(0.25f);
  EXPECT_EQ(walk->GetFrame(), 0);
  EXPECT_EQ(byRef->GetAnimation()->GetFrame(), 2);

  // By texture name: an entity moved away from the screen still draws its
  // animation after the screen is gone.
  Kestrum::CAnimExEntity* byTexture = screen->CreateAnimation("tile.png");
  EXPECT_EQ(byTexture->GetParent(), screen);
  // The screen keeps that animation: an owner it is given to (a game object)
  // takes a copy, never the screen's own.
  auto* kept = static_cast<Kestrum::CAnimation*>(byTexture->GetAnimation());
  std::unique_ptr<Kestrum::CAnimation> taken(Kestrum::TakeOverAnimation(kept));
  EXPECT_NE(taken.get(), kept);
  if (taken.get() == kept) taken.release();
  manager.Update(0);
  byTexture->Detach();
  screen->Destroy();
  manager.Update(0);
  manager.Update(0.1f);
  byTexture->Render();
  EXPECT_EQ(kernel.quads.size(), 1u);
}

TEST_F(ScreenTest, AScreenThatCanTakeNoChildMakesNoAnimation) {
  CScreenEx* screen = MakeScreen("s");
  ASSERT_TRUE(screen->AttachTo(LowestPlace()));
  manager.Update(0);
  const std::size_t entities = manager.GetEntities().size();
  EXPECT_EQ(screen->CreateAnimation("tile.png"), nullptr);
  EXPECT_EQ(screen->CreateAnimationByRef("Walk"), nullptr);
  EXPECT_TRUE(screen->GetChildren().empty());
  EXPECT_EQ(WarningRows().size(), 2u);
  manager.Update(0);
  EXPECT_EQ(manager.GetEntities().size(), entities);
}

TEST_F(ScreenTest, ScriptClassesReachTheScreenAndTheController) {
  for (auto binding : {&BindTimer, &BindAnimation, &BindEntity, &BindAnimEntity, &BindGUIControl, &BindScreenEntity,
                       &BindScreenEx, &BindScreenController})
    Bind(binding);
  SetGlobal("C", static_cast<Kestrum::CScreenController*>(&controller));
  Run("function ScreenDidFinish(s) finished = tostring(s:IsDestroy()) end\n"
      "function ScreenButtonMouseEnter(name) entered = name end\n"
      "s = CreateScreen()\n"
      "s:SetFadeSpeedMultiplier(4)\n"
      "C:SetCurrentScreen(s)\n"
      "current = C:GetCurrentScreen()\n"
      "timer = s:GetTimer()\n"
      "e = CreateAnimationEntity()\n"
      "s:AttachElement(e)\n");
  EXPECT_TRUE(ErrorRows().empty());
  auto* screen = luabind::object_cast<CScreenEx*>(luabind::globals(State())["s"]);
  EXPECT_EQ(controller.GetCurrentScreen(), screen);
  EXPECT_EQ(luabind::object_cast<CScreenEx*>(luabind::globals(State())["current"]), screen);
  EXPECT_EQ(luabind::object_cast<Kestrum::Timer*>(luabind::globals(State())["timer"]), &screen->GetTimer());

  // An entity registered already is attached without a second registration.
  auto* element = luabind::object_cast<CEntity*>(luabind::globals(State())["e"]);
  EXPECT_EQ(element->GetParent(), screen);
  EXPECT_EQ(WarningRows().size(), 1u);
  manager.Update(0);
  EXPECT_EQ(std::count(manager.GetEntities().begin(), manager.GetEntities().end(), element), 1);

  // Buttons report to the scripts' functions; a missing one is a reported
  // script error and the screen goes on.
  screen->ButtonMouseEnter("door");
  EXPECT_EQ(GlobalText("entered"), "door");
  screen->ButtonMouseLeave("door");
  EXPECT_EQ(ErrorRows().size(), 1u);

  // The script's ScreenDestroy is the screen's own: it finishes at once.
  Run("s:ScreenDestroy()");
  EXPECT_EQ(GlobalText("finished"), "true");
  for (int frame = 0; frame < 3; ++frame) manager.Update(0.125f);
  EXPECT_EQ(controller.GetCurrentScreen(), nullptr);
  EXPECT_EQ(ErrorRows().size(), 1u);
}

// A screen deleted without a finish tells the scripts while it goes; if they
// give it the focus again, it still leaves the focus stack with its delete.
TEST_F(ScreenTest, AScreenGivenTheFocusWhileItGoesLeavesTheFocusStack) {
  for (auto binding : {&BindTimer, &BindAnimation, &BindEntity, &BindAnimEntity, &BindGUIControl, &BindScreenEntity,
                       &BindScreenEx, &BindScreenController})
    Bind(binding);
  SetGlobal("C", static_cast<Kestrum::CScreenController*>(&controller));
  Run("function ScreenDidFinish(s) C:SetCurrentScreen(s) end\n"
      "s = CreateScreen() C:SetCurrentScreen(s) C:SetCurrentScreen(nil)");
  manager.Update(0);
  luabind::object_cast<CScreenEx*>(luabind::globals(State())["s"])->Destroy();
  manager.Update(0);  // deleted
  EXPECT_TRUE(manager.GetFocusStack().empty());
  EXPECT_EQ(controller.GetCurrentScreen(), nullptr);
  CScreenEx* next = MakeScreen("next");
  controller.SetCurrentScreen(next);
  EXPECT_TRUE(next->HasFocus());
  EXPECT_TRUE(ErrorRows().empty());
}

}  // namespace
}  // namespace entity_test

