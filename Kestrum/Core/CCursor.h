#pragma once
// One cursor of the application: its name, the animation drawn as the
// program's own cursor, and the system cursor shown in its place.
#include <string>

#include "hge/HGE.h"

class hgeAnimation;

namespace Kestrum {

class CCursor {
 public:
  CCursor() = default;
  CCursor(const std::string& name, hgeAnimation* animation, CursorHandle systemCursor = 0)
      : mAnimation(animation), mSystemCursor(systemCursor), mName(name) {}

  // Advances the animation while it is playing.
  void Update(float dt);

  bool mDrawBeside = false;  // cursor mode 4: the animation drawn small beside the arrow
  hgeAnimation* mAnimation = nullptr;  // the resource script's; may be null
  CursorHandle mSystemCursor = 0;      // 0: the system arrow
  std::string mName;
};

}  // namespace Kestrum
