/*
 * Runs the body once per frame while the base class's life check passes; a false return lets
 * Update finish or repeat the action.
 */
#include "Kestrum/Core/Timer/Action.h"

#include <utility>

namespace Kestrum {

Action::Action(std::function<void()> body, float delay, bool repeat, float interval, float life,
               std::string description)
    : IAction(delay, repeat, interval, life, std::move(description)), mBody(std::move(body)) {}

bool Action::Run(float dt) {
  if (!IAction::Run(dt)) return false;
  mBody();
  return true;
}

}  // namespace Kestrum
