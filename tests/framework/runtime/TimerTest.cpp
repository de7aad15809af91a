/*
 * Tests the timer's scheduling of actions. An action's body runs on Update once its delay has
 * passed, runs for its life, repeats after its interval and leaves the timer once finished. The
 * tests also cover clearing a timer and actions that outlive it. TimerRun counts frames and
 * records the frame each body ran in, and for timed bodies the dt they were given, so each case
 * reduces to a list of expected frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kestrum/Core/Timer/Timer.h"

namespace {

using Kestrum::IAction;
using Kestrum::Timer;

// Runs a timer frame by frame and notes in which frames the bodies ran.
struct TimerRun {
  Timer timer;
  int frame = 0;
  std::vector<int> calls;
  std::vector<float> times;

  std::function<void()> Body() {
    return [this] { calls.push_back(frame); };
  }
  std::function<void(float)> TimedBody() {
    return [this](float dt) {
      calls.push_back(frame);
      times.push_back(dt);
    };
  }
  // The frame is counted before Update, so a body records the frame it runs in, starting at 1.
  void Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) {
      ++frame;
      timer.Update(dt);
    }
  }
};

struct ScheduleCase {
  const char* name;
  std::function<std::shared_ptr<IAction>(TimerRun&)> add;
  float dt;
  int frames;
  std::vector<int> calls;
  int finishedAfter;  // the first frame after which the action has left its timer; 0 = never
};

TEST(Timer, ActionsRunAfterTheirDelayForTheirLifeAndRepeatAfterTheirInterval) {
  const float kDefault = Timer::DEFAULT_LIFE;
  // Traced for the first case: with dt 0.25 the 1.0 delay is used up over frames 1 to 4, the body
  // runs in frame 5 and the action has left after frame 6. Endless and repeating actions never
  // leave, hence 0.
  const ScheduleCase cases[] = {
      {"one call after a delay", [=](TimerRun& r) { return r.timer.Add(r.Body(), 1.0f, "a", false, 0.0f, kDefault, false); },
       0.25f, 8, {5}, 6},
      {"repeated every fifth frame",
       [=](TimerRun& r) { return r.timer.Add(r.Body(), 0.0f, "a", true, 0.5f, kDefault, false); }, 0.2f, 16,
       {1, 6, 11, 16}, 0},
      {"timed call for its duration",
       [=](TimerRun& r) { return r.timer.Add(r.TimedBody(), 0.0f, 1.0f, "a", false, 0.0f, kDefault, false); }, 0.25f, 8,
       {1, 2, 3, 4, 5}, 6},
      {"endless life runs every frame",
       [](TimerRun& r) { return r.timer.Add(r.Body(), 0.0f, "a", false, 0.0f, IAction::ENDLESS, false); }, 0.1f, 6,
       {1, 2, 3, 4, 5, 6}, 0},
      {"an explicit life of two frames",
       [](TimerRun& r) { return r.timer.Add(r.Body(), 0.0f, "a", false, 0.0f, 0.15f, false); }, 0.1f, 5, {1, 2}, 3},
      // The countdown lands exactly on zero; it still restarts.
      {"repeat whose interval is a whole number of frames",
       [=](TimerRun& r) { return r.timer.Add(r.Body(), 0.0f, "a", true, 0.5f, kDefault, false); }, 0.25f, 9, {1, 5, 9},
       0},
      {"repeat without interval runs every other frame",
       [=](TimerRun& r) { return r.timer.Add(r.Body(), 0.0f, "a", true, 0.0f, kDefault, false); }, 0.25f, 6, {1, 3, 5},
       0},
      // Its life restarts at 0, so later runs last one frame.
      {"timed repeat runs one frame a cycle after its first life",
       [=](TimerRun& r) { return r.timer.Add(r.TimedBody(), 0.0f, 0.5f, "a", true, 0.25f, kDefault, false); }, 0.25f, 10,
       {1, 2, 3, 6, 9}, 0},
  };
  for (const ScheduleCase& c : cases) {
    SCOPED_TRACE(c.name);
    TimerRun run;
    const std::shared_ptr<IAction> action = c.add(run);
    int finishedAfter = 0;
    for (int i = 0; i < c.frames; ++i) {
      run.Frames(1, c.dt);
      // Records the first frame after which the action reports finished.
      if (finishedAfter == 0 && action->IsFinished()) finishedAfter = run.frame;
    }
    EXPECT_EQ(run.calls, c.calls);
    EXPECT_EQ(finishedAfter, c.finishedAfter);
    // Timed bodies get each frame's dt unchanged.
    for (float dt : run.times) EXPECT_EQ(dt, c.dt);
  }
}

// The first action runs, then the clearer. The clearer's Clear finishes the third action before
// its turn, and also the endless first one, which never runs again. The action the clearer adds
// skips the rest of this pass and runs once in frame 2.
TEST(Timer, ClearingFromABodyStopsTheRestOfThePassAndNewActionsWaitAFrame) {
  TimerRun run;
  std::vector<std::string> log;
  run.timer.Add([&] { log.push_back("first"); }, 0.0f, "x", false, 0.0f, IAction::ENDLESS, false);
  run.timer.Add(
      [&] {
        log.push_back("clearer");
        run.timer.Clear();
        run.timer.Add([&] { log.push_back("added"); }, 0.0f, "x", false, 0.0f, Timer::DEFAULT_LIFE, false);
      },
      0.0f, "x", false, 0.0f, Timer::DEFAULT_LIFE, false);
  const auto due = run.timer.Add([&] { log.push_back("cleared before its turn"); }, 0.0f, "x", false, 0.0f,
                                 Timer::DEFAULT_LIFE, false);

  run.Frames(1, 0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "clearer"}));
  EXPECT_TRUE(due->IsFinished());
  run.Frames(3, 0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "clearer", "added"}));
}

// Notes when the body holding it is freed, which happens when its action
// leaves the timer.
struct Tracer {
  Tracer(std::vector<int>* freed, int id) : freed(freed), id(id) {}
  ~Tracer() { freed->push_back(id); }
  std::vector<int>* freed;
  int id;
};

TEST(Timer, ClearFinishesEveryActionOnceFirstToLast) {
  std::vector<int> freed;
  Timer timer;
  // Clear on an empty timer does nothing.
  timer.Clear();
  for (int id = 1; id <= 3; ++id) {
    auto tracer = std::make_shared<Tracer>(&freed, id);
    // Once the loop ends, the lambda's copy is the Tracer's only owner, so its destructor runs
    // when the timer frees the body.
    timer.Add([tracer] {}, 5.0f, "same name", false, 0.0f, Timer::DEFAULT_LIFE, false);
  }
  auto kept = timer.Add([] {}, 0.0f, "same name", false, 0.0f, IAction::ENDLESS, false);
  timer.Clear();
  // Bodies are freed in the order they were added, including those still waiting on their delay.
  EXPECT_EQ(freed, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(kept->IsFinished());
  kept->Finish();  // a second finish does nothing
  // After Clear, Update has nothing left to run.
  timer.Update(0.1f);
}

TEST(Timer, NamesAndThePausedFlagChangeNothingByThemselves) {
  TimerRun run;
  run.timer.Add(run.Body(), 0.0f, "twin", false, 0.0f, Timer::DEFAULT_LIFE, false);
  // The two actions share a name, and the second is added with the flag set; both still run in
  // frame 1 while the timer is paused.
  run.timer.Add(run.Body(), 0.0f, "twin", false, 0.0f, Timer::DEFAULT_LIFE, true);
  run.timer.SetPaused(true);
  EXPECT_TRUE(run.timer.IsPaused());
  run.Frames(1, 0.1f);
  EXPECT_EQ(run.calls, (std::vector<int>{1, 1}));
}

// A shared_ptr keeps the action usable after its timer is destroyed: it reads finished and can
// still be updated.
TEST(Timer, ActionsOutliveTheirTimerSafely) {
  std::shared_ptr<Kestrum::Action> kept;
  {
    Timer timer;
    kept = timer.Add([] {}, 0.0f, "x", false, 0.0f, IAction::ENDLESS, false);
    // Its timer goes away from inside its own body.
    auto inner = std::make_unique<Timer>();
    Timer* raw = inner.get();
    // The body resets the unique_ptr that owns the running timer, destroying it inside its own
    // Update.
    auto self = raw->Add([&inner] { inner.reset(); }, 0.0f, "x", false, 0.0f, IAction::ENDLESS, false);
    raw->Update(0.1f);
    EXPECT_EQ(inner, nullptr);
    EXPECT_TRUE(self->IsFinished());
  }
  EXPECT_TRUE(kept->IsFinished());
  kept->Update(0.1f);
}

}  // namespace
