#include "Kestrum/Core/Timer/Timer.h"

#include <utility>
#include <vector>

namespace Kestrum {

namespace {

std::string Describe(int line, const char* signature) {
  return std::string(__FILE__) + "(" + std::to_string(line) + ") " + signature + ": ";
}

}  // namespace

Timer::~Timer() { Clear(); }

std::shared_ptr<Action> Timer::Add(std::function<void()> body, float delay, const std::string& /*name*/,
                                   bool repeat, float interval, float life, bool /*flag*/) {
  if (life == DEFAULT_LIFE) life = 0.0f;
  auto action = std::make_shared<Action>(std::move(body), delay, repeat, interval, life,
                                         Describe(__LINE__, __PRETTY_FUNCTION__));
  Append(action);
  return action;
}

std::shared_ptr<TimeDependentAction> Timer::Add(std::function<void(float)> body, float delay, float duration,
                                                const std::string& /*name*/, bool repeat, float interval,
                                                float life, bool /*flag*/) {
  if (life == DEFAULT_LIFE) life = duration;
  auto action = std::make_shared<TimeDependentAction>(std::move(body), delay, duration, repeat, interval, life,
                                                      Describe(__LINE__, __PRETTY_FUNCTION__));
  Append(action);
  return action;
}

void Timer::Append(std::shared_ptr<IAction> action) {
  IAction* raw = action.get();
  const auto entry = mActions.insert(mActions.end(), std::move(action));
  // List iterators stay valid while other entries come and go.
  raw->mRemove = [this, entry] { mActions.erase(entry); };
}

void Timer::Update(float dt) {
  // The copy keeps every action alive for the whole pass, even one that a
  // body takes out of the list.
  const std::vector<std::shared_ptr<IAction>> pass(mActions.begin(), mActions.end());
  for (const auto& action : pass) {
    if (!action->IsFinished()) action->Update(dt);
  }
}

void Timer::Clear() {
  while (!mActions.empty()) {
    const std::shared_ptr<IAction> first = mActions.front();
    first->Finish();
  }
}

}  // namespace Kestrum
