#pragma once
#include <functional>
#include <string>

#include "Kestrum/Core/Timer/IAction.h"

namespace Kestrum {

// Calls its body on every frame it runs.
class Action : public IAction {
 public:
  Action(std::function<void()> body, float delay, bool repeat, float interval, float life,
         std::string description);

  bool Run(float dt) override;

 private:
  std::function<void()> mBody;
};

}  // namespace Kestrum
