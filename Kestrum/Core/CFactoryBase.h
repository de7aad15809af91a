#pragma once
// The maker of game objects that screens and the play field use; the game
// installs its own in the application.
#include <string>

namespace Kestrum {

class CAnimation;
class CGameObjectBase;

class CFactoryBase {
 public:
  virtual ~CFactoryBase() = default;
  // A new game object that takes over the animation; angle in radians.
  virtual CGameObjectBase* CreateGameObject(const std::string& name, CAnimation* animation,
                                            float x, float y, float z, float angle,
                                            float scaleX, float scaleY) = 0;
};

}  // namespace Kestrum
