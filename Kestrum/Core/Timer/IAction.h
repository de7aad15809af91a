#pragma once
// One timed call held by a Timer: it waits for its delay, runs for its life
// and then either leaves its timer or, when it repeats, waits for its
// interval and runs again. Times are seconds of game time.
#include <functional>
#include <string>

namespace Kestrum {

class IAction {
 public:
  // A life of ENDLESS never runs out; any other negative life means the run
  // is over.
  static constexpr float ENDLESS = -8.0f;

  virtual ~IAction() = default;

  // One frame of the action: the delay, the run, the end or the repeat.
  void Update(float dt);
  // True while the action is still running.
  virtual bool Run(float dt);
  virtual void ResetInterval();

  // Takes the action out of its timer; later calls do nothing.
  void Finish();
  // Whether the action has left its timer (or never was in one).
  bool IsFinished() const { return !mRemove; }

  float GetDelay() const { return mDelay; }
  void SetDelay(float delay) { mDelay = delay; }
  bool IsRepeat() const { return mRepeat; }
  void SetRepeat(bool repeat) { mRepeat = repeat; }
  float GetInterval() const { return mInterval; }
  void SetInterval(float interval) { mInterval = mIntervalReset = interval; }
  float GetLife() const { return mLife; }
  void SetLife(float life) { mLife = life; }

 protected:
  IAction(float delay, bool repeat, float interval, float life, std::string description);

 private:
  friend class Timer;

  std::function<void()> mRemove;
  float mDelay;
  bool mRepeat;
  float mInterval;
  float mIntervalReset;
  float mLife;
  // Where the action was made; for reading in a debugger.
  std::string mDescription;
};

}  // namespace Kestrum
