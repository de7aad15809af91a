#pragma once
// A list of timed actions that its owner updates once per frame. The timer
// keeps a paused flag for its owner but does not read it: owners skip Update
// while IsPaused.
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "Kestrum/Core/Timer/Action.h"
#include "Kestrum/Core/Timer/TimeDependentAction.h"
#include "hge/LifeTracked.h"

namespace Kestrum {

class Timer : public LifeTracked {
 public:
  // A life of exactly -1 means "as long as needed": one frame for an Action,
  // the duration for a TimeDependentAction. The name and the flag have no
  // effect.
  static constexpr float DEFAULT_LIFE = -1.0f;

  Timer() = default;
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  std::shared_ptr<Action> Add(std::function<void()> body, float delay, const std::string& name, bool repeat,
                              float interval, float life, bool flag);
  std::shared_ptr<TimeDependentAction> Add(std::function<void(float)> body, float delay, float duration,
                                           const std::string& name, bool repeat, float interval, float life,
                                           bool flag);

  // Updates every action once, in the order they were added. Actions added
  // meanwhile wait for the next frame; actions that leave meanwhile (Clear
  // from inside a body) are not run again.
  void Update(float dt);
  // Finishes every action, first to last.
  void Clear();

  bool IsPaused() const { return mPaused; }
  void SetPaused(bool paused) { mPaused = paused; }

 private:
  void Append(std::shared_ptr<IAction> action);

  std::list<std::shared_ptr<IAction>> mActions;
  bool mPaused = false;
};

}  // namespace Kestrum
