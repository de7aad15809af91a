#pragma once
#include "ZOLTFramework/CEntity.h"

namespace Kestrum {

// The invisible entity that stands where the mouse is. Each frame it takes
// the kernel's mouse position; when a script moves it, the system cursor
// follows (while the window is active) and the engine's stored mouse
// position does too, so that controls updated later in the frame test the
// new point. Its children are not told when it moves.
class CMouseHolder : public ZOLTFramework::CEntity {
 public:
  // The one holder, made and registered with the entity manager on first
  // use. It lives until the manager deletes it; the next call after that
  // makes a new one.
  static CMouseHolder* Instance();

  ~CMouseHolder() override;

  void Update(float dt) override;
  void OnTransformChanged() override;

 private:
  CMouseHolder();
  // The next Instance() makes a new holder.
  void LeaveLists() override;

  // Off while the holder follows the kernel, so that this does not move
  // the cursor back.
  bool mSync = true;
};

}  // namespace Kestrum
