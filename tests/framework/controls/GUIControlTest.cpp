// Hover arbitration, buttons and actions of controls, driven by mouse and
// key events through the kernel's input queue.
#include <map>

#include "Kestrum/Audio/AudioManager.h"
#include "Kestrum/Engine/CMouseHolder.h"
#include "ZOLTFramework/CGUIEntity.h"
#include "platform/GameLog.h"
#include "tests/framework/controls/ControlTestSupport.h"

namespace control_test {
namespace {

struct ArbitrationCase {
  const char* name;
  float layerA, zA, layerB, zB;
  void (*prepareB)(Kestrum::CGUIControl&);
  bool hoveredA, hoveredB;
};

void Nothing(Kestrum::CGUIControl&) {}
void Pause(Kestrum::CGUIControl& c) { c.Stop(); }
void HideAndDeactivate(Kestrum::CGUIControl& c) {
  c.Hide();
  c.SetActive(false);
}
void Deactivate(Kestrum::CGUIControl& c) { c.SetActive(false); }
void Destroy(Kestrum::CGUIControl& c) { c.Destroy(); }

TEST_F(ControlTest, OnlyTheTopmostControlUnderTheMouseIsHovered) {
  const ArbitrationCase cases[] = {
      {"higher layer wins whatever the Z", 1, 5, 2, 0, Nothing, false, true},
      {"lower layer loses", 2, 0, 1, 5, Nothing, true, false},
      {"equal layers: higher screen Z", 1, 1, 1, 2, Nothing, false, true},
      {"equal layers: lower screen Z", 1, 2, 1, 1, Nothing, true, false},
      {"paused does not block", 1, 0, 2, 0, Pause, true, false},
      {"hidden does not block", 1, 0, 2, 0, HideAndDeactivate, true, false},
      {"inactive but visible blocks", 1, 0, 2, 0, Deactivate, false, false},
      {"destroyed does not block", 1, 0, 2, 0, Destroy, true, false},
  };
  for (const ArbitrationCase& c : cases) {
    RecordingControl* a = Make("a", 100, 100, 50, 50, c.layerA, c.zA);
    RecordingControl* b = Make("b", 110, 110, 50, 50, c.layerB, c.zB);
    MoveTo(110, 110);
    Frame();  // they join
    c.prepareB(*b);
    Frame(2);
    EXPECT_EQ(a->IsHovered(), c.hoveredA) << c.name;
    a->Destroy();
    if (c.prepareB != Destroy) {  // else already deleted
      EXPECT_EQ(b->IsHovered(), c.hoveredB) << c.name;
      b->Destroy();
    }
    Frame();
    Take();
  }
}

TEST_F(ControlTest, TheLoserIsToldEveryFrameAndAControlDestroyedWhileHoveredLetsGo) {
  RecordingControl* lower = Make("lower", 100, 100, 50, 50, 1);
  RecordingControl* upper = Make("upper", 110, 110, 50, 50, 2);
  MoveTo(110, 110);
  Frame(3);
  EXPECT_EQ(Take(), (Lines{"lower leave", "upper over", "lower leave"}));
  EXPECT_TRUE(upper->IsHovered());

  upper->Destroy();
  Frame();  // the sweep deletes it before anything is updated
  EXPECT_EQ(Take(), (Lines{"lower over"}));
  EXPECT_EQ(Kestrum::GUIControlList().Size(), 1u);
  EXPECT_EQ(Kestrum::ControlList::Walk{Kestrum::GUIControlList()}.Next(), lower);

  MoveTo(500, 500);
  Frame();
  EXPECT_EQ(Take(), (Lines{"lower leave"}));
}

TEST_F(ControlTest, AClickRunsTheActionOnceOnReleaseOverTheControl) {
  Run("clicks = 0 function Clicked() clicks = clicks + 1 end");
  RecordingControl* button = Make("button", 100, 100, 40, 40);
  button->SetAction("Clicked");
  MoveTo(100, 100);
  Frame(2);
  Take();

  Press();
  Frame();
  Release();
  Frame();
  EXPECT_EQ(Take(), (Lines{"button down", "button up"}));
  EXPECT_EQ(Text("clicks"), "1");

  // Released after leaving the control: the release is still seen, the
  // action does not run.
  Press();
  Frame();
  MoveTo(300, 300);
  Frame();
  Release();
  Frame();
  EXPECT_EQ(Take(), (Lines{"button down", "button leave", "button up"}));
  EXPECT_EQ(Text("clicks"), "1");

  // A button no longer held counts as released, even without its event.
  MoveTo(100, 100);
  Press();
  Frame();
  keyboard.buttons = 0;
  Frame();
  EXPECT_EQ(Take(), (Lines{"button over", "button down", "button up"}));
  EXPECT_EQ(Text("clicks"), "2");

  // The right button is tracked on its own.
  Press(2);
  Frame();
  EXPECT_TRUE(button->IsRightPressed());
  EXPECT_FALSE(button->IsLeftPressed());
  Press(1);
  Frame();
  Release(2);
  Frame();
  EXPECT_FALSE(button->IsRightPressed());
  EXPECT_TRUE(button->IsLeftPressed());
  Release(1);
  Frame();
  EXPECT_EQ(Take(), (Lines{"button right down", "button down", "button right up", "button up"}));
  EXPECT_EQ(Text("clicks"), "3");

  // Every press and release is seen, in the order they came, however many
  // fall in one frame: a click, two clicks, a release with the next press.
  Press();
  Release();
  Frame();
  EXPECT_EQ(Take(), (Lines{"button down", "button up"}));
  EXPECT_EQ(Text("clicks"), "4");
  Press();
  Release();
  Press();
  Release();
  Frame();
  EXPECT_EQ(Take(), (Lines{"button down", "button up", "button down", "button up"}));
  EXPECT_EQ(Text("clicks"), "6");
  Press();
  Frame();
  Release();
  Press(2);
  Press();
  Frame();
  EXPECT_TRUE(button->IsLeftPressed());
  Release(2);
  Release();
  Frame();
  EXPECT_EQ(Take(), (Lines{"button down", "button up", "button right down", "button down", "button right up",
                           "button up"}));
  EXPECT_EQ(Text("clicks"), "8");
}

// A pressed control covered by a higher one keeps its pressed flag.
TEST_F(ControlTest, ACoveredControlHandlesNoButtons) {
  RecordingControl* under = Make("under", 100, 100, 40, 40, 1);
  MoveTo(100, 100);
  Frame(2);
  Press();
  Frame();
  RecordingControl* cover = Make("cover", 100, 100, 40, 40, 2);
  Frame(2);
  Release();
  Frame();
  EXPECT_TRUE(under->IsLeftPressed());
  EXPECT_FALSE(cover->IsLeftPressed());
  cover->Destroy();
  Frame();
  EXPECT_FALSE(under->IsLeftPressed());
}

TEST_F(ControlTest, ActionsCallMethodsOfTheirTargetOrGlobalFunctions) {
  RecordingControl* control = Make("c", 100, 100, 40, 40);
  Frame();
  luabind::globals(State())["c"] = static_cast<Kestrum::CGUIControl*>(control);
  Run("target = { hits = 0 } function target:Hit() self.hits = self.hits + 1 end "
      "globalHits = 0 function Hit() globalHits = globalHits + 1 end "
      "c:SetAction('Hit', target) c:SetAction('Hit') c:SetKeyEquivalent(13)");
  Key(vk::Enter, 13);  // the mouse is elsewhere
  Frame();
  Run("seen = target.hits .. ' ' .. globalHits");
  EXPECT_EQ(Text("seen"), "1 0");

  Run("c:SetAction('Hit', nil)");
  Key(vk::Enter, 13);
  Frame();
  Run("seen = target.hits .. ' ' .. globalHits");
  EXPECT_EQ(Text("seen"), "1 1");

  // A missing function or method is reported by its name, and the game goes
  // on. (The first script error also brings the developer console up, which
  // writes rows of its own.)
  const auto errorRows = [this] {
    const std::string log = engine_test::ReadFile(saveFolder + "Log.html");
    int count = 0;
    for (size_t at = log.find("\">Error:"); at != std::string::npos; at = log.find("\">Error:", at + 1)) ++count;
    return count;
  };
  Run("c:SetAction('NoSuchFunction')");
  Key(vk::Enter, 13);
  Frame();
  Run("c:SetAction('NoSuchMethod', target)");
  Key(vk::Enter, 13);
  Frame();
  const std::string log = engine_test::ReadFile(saveFolder + "Log.html");
  EXPECT_NE(log.find("attempt to call global 'NoSuchFunction' (a nil value)"), std::string::npos);
  EXPECT_NE(log.find("attempt to call method 'NoSuchMethod' (a nil value)"), std::string::npos);
  const int errors = errorRows();

  // The target set with the name stays; a disabled control runs nothing.
  Run("c:SetAction('Hit') c:SetEnabled(false)");
  Key(vk::Enter, 13);
  Frame();
  Run("c:SetEnabled(true) seen = target.hits .. ' ' .. globalHits .. ' ' .. tostring(c:IsEnabled())");
  EXPECT_EQ(Text("seen"), "1 1 true");
  Key(vk::Enter, 13);
  Frame();
  Run("seen = target.hits .. ' ' .. globalHits");
  EXPECT_EQ(Text("seen"), "2 1");
  EXPECT_EQ(errorRows(), errors);
}

// The action sound plays once before the action, also for an empty action;
// a disabled control plays nothing.
TEST_F(ControlTest, TheActionSoundPlaysThroughTheAudioManager) {
  AudioManager* audio = app->GetAudioManager();
  ASSERT_NE(audio, nullptr);
  ASSERT_TRUE(audio->LoadSound("click", "click.wav", 1.0f));
  port::audio::fake::Stream* click = this->audio.StreamOf("click.wav");
  ASSERT_NE(click, nullptr);
  RecordingControl* control = Make("c", 100, 100, 40, 40);
  control->SetActionSound("click");
  control->SetKeyEquivalent(vk::Enter);
  Frame();
  Key(vk::Enter, 13);
  Frame();
  EXPECT_EQ(click->Count("play"), 1);
  EXPECT_FALSE(click->repeat);
  control->SetEnabled(false);
  Key(vk::Enter, 13);
  Frame();
  EXPECT_EQ(click->Count("play"), 1);
  control->SetEnabled(true);
  MoveTo(100, 100);
  Press();
  Frame();
  Release();
  Frame();
  EXPECT_EQ(click->Count("play"), 2);
  control->SetActionSound("no such sound");
  Key(vk::Enter, 13);
  Frame();
  EXPECT_EQ(click->Count("play"), 2);
}

TEST_F(ControlTest, ScriptsSetRectsTagsAndAttributes) {
  RecordingControl* control = Make("c", 0, 0, 0, 0);
  luabind::globals(State())["c"] = static_cast<Kestrum::CGUIControl*>(control);
  Run("c:SetRect(10, 20, 100, 50) before = tostring(c:TestPoint(10, 20)) .. tostring(c:TestPoint(110, 70))"
      "  .. tostring(c:TestPoint(110.5, 70)) c:SetXY(300, 200)"
      "c:SetTag(7) c:SetAttribute('Font name', 'f.fnt') c:SetAttribute('Size', 3) c:SetActionSound('click')"
      "seen = c:GetTag() .. ' ' .. c:GetKeyEquivalent()");
  EXPECT_EQ(Text("before"), "truetruefalse");
  EXPECT_EQ(Text("seen"), "7 -1");
  const SRect& r = control->GetRect();
  EXPECT_EQ((std::vector<float>{r.x, r.y, r.w, r.h}), (std::vector<float>{250, 175, 100, 50}));
  ASSERT_NE(control->GetTextAttribute("Font name"), nullptr);
  EXPECT_EQ(*control->GetTextAttribute("Font name"), "f.fnt");
  EXPECT_EQ(control->GetTextAttribute("Size"), nullptr);

  // A rect without area is never hit, not even at its centre.
  control->SetRect(300, 200, 0, 0);
  EXPECT_FALSE(control->TestPoint(300, 200));
  control->SetRect(300, 200, 10, 0);
  EXPECT_FALSE(control->TestPoint(305, 200));
  Run("c:SetAttribute('x', nil)");
  Run("c:SetRect('a', 1, 2, 3)");
  EXPECT_EQ(RowsWith("Error", "No matching overload"), 2);
}

// Controls that handlers make or end while a control walks over the others,
// outside the entity manager, as a script's new screen or its end would.
struct ControlsOfHandlers {
  std::vector<std::string>& journal;
  std::vector<std::unique_ptr<RecordingControl>> made;
  int madeByLeaving = 0;
};

// A control whose leave handler makes another of its kind under the mouse, at
// once, up to a bound, so that a walk that never ends fails instead of hanging.
class MakesOneOnLeaving : public RecordingControl {
 public:
  MakesOneOnLeaving(const std::string& name, ControlsOfHandlers& handlers)
      : RecordingControl(name, handlers.journal), mHandlers(handlers) {
    SetRect(0, 0, 50, 50);
    SetXY(100, 100);
  }
  void OnMouseOver(bool over) override {
    RecordingControl::OnMouseOver(over);
    if (over || mHandlers.madeByLeaving == 1000) return;
    ++mHandlers.madeByLeaving;
    mHandlers.made.push_back(std::make_unique<MakesOneOnLeaving>("made", mHandlers));
  }

 private:
  ControlsOfHandlers& mHandlers;
};

// Each walk sees only the controls there when it began: the one made by a
// leave handler during it competes from the next walk on, so a frame ends.
TEST_F(ControlTest, ControlsMadeDuringAWalkWaitForTheNextWalk) {
  ControlsOfHandlers handlers{journal};
  auto* lower = new MakesOneOnLeaving("lower", handlers);
  Manager().RegisterEntity(lower);
  Make("upper", 100, 100, 50, 50, 1);
  MoveTo(100, 100);
  Frame(2);  // they join, then compete
  EXPECT_EQ(Take(), (Lines{"lower leave", "upper over"}));
  EXPECT_EQ(handlers.madeByLeaving, 1);
  // The one made then is a rival of the next frame's walk.
  Frame();
  EXPECT_EQ(Take(), (Lines{"lower leave", "made leave"}));
  EXPECT_EQ(handlers.madeByLeaving, 3);
}

// A control whose leave handler ends another one (here the first of the
// list, which the walk has passed).
class EndsOneOnLeaving : public RecordingControl {
 public:
  EndsOneOnLeaving(const std::string& name, ControlsOfHandlers& handlers)
      : RecordingControl(name, handlers.journal), mHandlers(handlers) {}
  void OnMouseOver(bool over) override {
    RecordingControl::OnMouseOver(over);
    if (!over && !mHandlers.made.empty()) mHandlers.made.front().reset();
  }

 private:
  ControlsOfHandlers& mHandlers;
};

// A control that leaves the list during a walk takes nothing from it: the
// walk goes on with the next control in order.
TEST_F(ControlTest, AControlEndedDuringAWalkIsPassedOver) {
  ControlsOfHandlers handlers{journal};
  const char* names[] = {"first", "second", "third"};
  for (int i = 0; i < 3; ++i) {
    handlers.made.push_back(i == 1 ? std::make_unique<EndsOneOnLeaving>(names[i], handlers)
                                   : std::make_unique<RecordingControl>(names[i], journal));
    handlers.made.back()->SetRect(0, 0, 50, 50);
    handlers.made.back()->SetXY(100, 100);
  }
  Make("upper", 100, 100, 50, 50, 1);
  MoveTo(100, 100);
  Frame(3);
  EXPECT_EQ(Take(), (Lines{"first leave", "second leave", "third leave", "upper over", "second leave",
                           "third leave"}));
  EXPECT_EQ(handlers.made.front(), nullptr);
}

// A control of either kind that counts the hit tests made on it, and may run
// a script function whenever it is told whether it has the mouse.
template <class Base>
class CountedControl : public Base {
 public:
  CountedControl(long& tests, const char* function) : mTests(tests), mFunction(function) {}
  bool TestPoint(float x, float y) override {
    ++mTests;
    return Base::TestPoint(x, y);
  }
  void OnMouseOver(bool over) override {
    if (mFunction) Kestrum::CScriptManager::Instance().CallFunction(mFunction);
  }

 private:
  long& mTests;
  const char* mFunction;
};

class CountedEntity : public CountedControl<ZOLTFramework::CGUIEntity> {
 public:
  CountedEntity(long& tests, const char* function) : CountedControl(tests, function) { mRect.Set(-25, -25, 25, 25); }
};

// However many controls are under the mouse, a frame tests each a few times:
// its own test, and the rivals are found and told once for all of them, not
// by each control again. With scripts run between every two decisions, each
// of which may change anything, the rivals are found again only up to a
// bound a frame.
TEST_F(ControlTest, AFrameTestsEachControlUnderTheMouseAFewTimesHoweverManyThereAre) {
  struct Case {
    const char* name;
    int count;
    const char* function;  // run by each call of OnMouseOver
    float zStep;            // screen Z of the i-th control: i times this
    long testsPerFrame;     // at most
  };
  const Case cases[] = {
      {"equal", 300, nullptr, 0, 5 * 300},
      {"rising", 300, nullptr, 1, 5 * 300},
      {"falling", 300, nullptr, -1, 5 * 300},
      {"equal, a script at every change", 1200, "Hovered", 0, long{Kestrum::ControlRivals::kTestsPerFrame} + 5 * 1200},
  };
  Run("hovered = 0 function Hovered() hovered = hovered + 1 end");
  for (const Case& c : cases) {
    for (const bool older : {false, true}) {
      long tests = 0;
      std::vector<ZOLTFramework::CEntity*> made;
      for (int i = 0; i < c.count; ++i) {
        ZOLTFramework::CEntity* control;
        if (older) {
          control = new CountedEntity(tests, c.function);
        } else {
          auto* newer = new CountedControl<Kestrum::CGUIControl>(tests, c.function);
          newer->SetRect(0, 0, 50, 50);
          control = newer;
        }
        control->SetXY(100, 100);
        control->SetZ(static_cast<float>(i) * c.zStep);
        Manager().RegisterEntity(control);
        made.push_back(control);
      }
      MoveTo(100, 100);
      Frame();  // they join
      tests = 0;
      Frame();
      EXPECT_LE(tests, c.testsPerFrame) << c.name << (older ? ", older kind" : "");
      EXPECT_LT(c.testsPerFrame, long{c.count} * c.count) << c.name;

      // The arbitration is the same: the top one has the mouse; of equal
      // ones, the last to decide (the older kind leaves the others theirs).
      std::vector<int> hovered;
      for (int i = 0; i < c.count; ++i) {
        const bool over = older ? static_cast<ZOLTFramework::CGUIEntity*>(made[i])->IsHovered()
                                : static_cast<Kestrum::CGUIControl*>(made[i])->IsHovered();
        if (over) hovered.push_back(i);
      }
      if (c.zStep < 0) {
        EXPECT_EQ(hovered, std::vector<int>{0}) << c.name;
      } else if (c.zStep > 0 || !older) {
        EXPECT_EQ(hovered, std::vector<int>{c.count - 1}) << c.name;
      } else {
        EXPECT_EQ(hovered.size(), static_cast<size_t>(c.count)) << c.name;
      }
      for (ZOLTFramework::CEntity* control : made) control->Destroy();
      Frame();
    }
  }
}

// Equal controls under the mouse take it in turn, each from the one that had
// it: a frame tells each of them at most twice that it lost the mouse, not
// once for every rival that decides after it.
TEST_F(ControlTest, AFrameTellsEachEqualControlAtMostTwiceThatItLostTheMouse) {
  const int count = 30;
  for (int i = 0; i < count; ++i) Make("c" + std::to_string(i), 100, 100, 50, 50);
  MoveTo(100, 100);
  Frame(2);  // they join, then decide
  Take();
  Frame();
  std::map<std::string, int> leaves;
  for (const std::string& line : Take()) {
    const std::size_t space = line.find(' ');
    if (line.substr(space + 1) == "leave") ++leaves[line.substr(0, space)];
  }
  int total = 0;
  for (const auto& [name, times] : leaves) {
    EXPECT_LE(times, 2) << name;
    total += times;
  }
  EXPECT_LE(total, 2 * count);
}

// A control whose leave runs a script once.
class RunsScriptOnLeaving : public RecordingControl {
 public:
  RunsScriptOnLeaving(const std::string& name, std::vector<std::string>& journal, std::string code)
      : RecordingControl(name, journal), mCode(std::move(code)) {}
  void OnMouseOver(bool over) override {
    RecordingControl::OnMouseOver(over);
    if (over || mCode.empty()) return;
    const std::string code = std::move(mCode);
    mCode.clear();
    Kestrum::CScriptManager::Instance().DoString(code);
  }

 private:
  std::string mCode;
};

// What a script changes in the middle of a frame counts for the controls that
// decide after it: the top one hidden by the leave it sends, the one below
// has the mouse in the same frame.
TEST_F(ControlTest, AScriptRunBetweenTwoDecisionsChangesTheSecond) {
  RecordingControl* upper = Make("upper", 100, 100, 50, 50, 2);
  auto* lower = new RunsScriptOnLeaving("lower", journal, "upper:Hide()");
  lower->SetRect(0, 0, 50, 50);
  lower->SetXY(100, 100);
  lower->SetLayer(1);
  Manager().RegisterEntity(lower);
  luabind::globals(State())["upper"] = static_cast<Kestrum::CGUIControl*>(upper);
  MoveTo(100, 100);
  Frame(2);  // they join, then decide
  EXPECT_EQ(Take(), (Lines{"lower leave", "upper over", "lower over"}));
  EXPECT_TRUE(lower->IsHovered());
}

// A control that writes only when it gains or loses the mouse, and may run
// a script the first time it gains it.
class NotesChanges : public Kestrum::CGUIControl {
 public:
  NotesChanges(const std::string& name, std::vector<std::string>& journal, std::string onEnter)
      : mJournal(journal), mOnEnter(std::move(onEnter)) {
    SetName(name);
  }
  void OnMouseOver(bool over) override {
    if (over == IsHovered()) return;
    mJournal.push_back(GetName() + (over ? " over" : " leave"));
    if (!over || mOnEnter.empty()) return;
    const std::string code = std::move(mOnEnter);
    mOnEnter.clear();
    Kestrum::CScriptManager::Instance().DoString(code);
  }

 private:
  std::vector<std::string>& mJournal;
  std::string mOnEnter;
};

// Who gains and loses the mouse, and in which order: equal controls take it
// from each other in the order they decide, every frame; a script run by an
// enter handler counts for the controls that decide after it.
TEST_F(ControlTest, TheMousePassesBetweenControlsInTheOrderTheyDecide) {
  struct Case {
    const char* name;
    const char* onEnterOfA;
    Lines secondFrame, thirdFrame;
  };
  const Case cases[] = {
      {"equal ones in turn", "",
       {"a over", "a leave", "b over", "b leave", "c over"},
       {"c leave", "a over", "a leave", "b over", "b leave", "c over"}},
      {"the enter of the first raises the second", "b:SetLayer(2)",
       {"a over", "a leave", "b over"},
       {}},
      // Hidden, it still decides for itself, but no longer competes: it
      // keeps the mouse it took.
      {"the enter of the first hides the second", "b:Hide()",
       {"a over", "a leave", "b over", "c over"},
       {"c leave", "a over", "a leave", "c over"}},
  };
  for (const Case& c : cases) {
    std::vector<Kestrum::CGUIControl*> made;
    for (const char* name : {"a", "b", "c"}) {
      auto* control = new NotesChanges(name, journal, made.empty() ? c.onEnterOfA : "");
      control->SetRect(0, 0, 50, 50);
      control->SetXY(100, 100);
      Manager().RegisterEntity(control);
      made.push_back(control);
    }
    luabind::globals(State())["b"] = made[1];
    MoveTo(100, 100);
    Frame();  // they join
    Frame();
    EXPECT_EQ(Take(), c.secondFrame) << c.name;
    Frame();
    EXPECT_EQ(Take(), c.thirdFrame) << c.name;
    luabind::globals(State())["b"] = luabind::object();
    for (Kestrum::CGUIControl* control : made) control->Destroy();
    Frame();
    Take();
  }
}

// The mouse holder follows the kernel's mouse; moved by a script it moves
// the system cursor (only while the window is active) and the position the
// controls test.
TEST_F(ControlTest, TheMouseHolderMirrorsAndMovesTheMouse) {
  Kestrum::CMouseHolder* holder = Kestrum::CMouseHolder::Instance();
  EXPECT_EQ(Kestrum::CMouseHolder::Instance(), holder);
  luabind::globals(State())["MouseHolder"] = holder;
  MoveTo(40, 30);
  Frame(2);
  EXPECT_EQ(holder->GetX(), 40);
  EXPECT_EQ(holder->GetY(), 30);
  EXPECT_FALSE(holder->IsInRenderList());
  window.warps.clear();

  // Between frames the kernel's window does not count as active.
  Run("MouseHolder:SetXY(200, 150)");
  EXPECT_EQ(app->mMouseX, 200);
  EXPECT_EQ(app->mMouseY, 150);
  EXPECT_TRUE(window.warps.empty());

  // Inside a frame it does, and a control updated later sees the new point.
  Run("function Jump() MouseHolder:SetXY(500, 400) end");
  RecordingControl* jumper = Make("jumper", 0, 0, 0, 0);
  jumper->SetAction("Jump");
  jumper->SetKeyEquivalent(vk::Space);
  RecordingControl* control = Make("c", 500, 400, 20, 20);
  Frame();
  Key(vk::Space, ' ');
  Frame();
  ASSERT_EQ(window.warps.size(), 1u);
  EXPECT_EQ(window.warps.back().x, 500);
  EXPECT_EQ(window.warps.back().y, 400);
  EXPECT_TRUE(control->IsHovered());
  // The next frame the holder is back where the kernel's mouse is.
  Frame();
  EXPECT_EQ(holder->GetX(), 40);
  EXPECT_FALSE(control->IsHovered());

  // Once the manager has deleted it, the next use makes a new one.
  holder->Destroy();
  Frame();
  Kestrum::CMouseHolder* again = Kestrum::CMouseHolder::Instance();
  Frame(2);
  EXPECT_EQ(again->GetX(), 40);
}

}  // namespace
}  // namespace control_test
