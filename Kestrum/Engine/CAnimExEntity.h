#pragma once
#include <memory>
#include <string>

#include "ZOLTFramework/CAnimEntity.h"

namespace Kestrum {

class CAnimation;

// The animation entity scripts use ("AnimEntity"). The operations that act
// on the animation do nothing while the entity has none.
class CAnimExEntity : public ZOLTFramework::CAnimEntity {
 public:
  // The animation resource of that name, used by reference; a name the
  // resource script does not define leaves the entity without animation.
  void SetAnimRef(const std::string& name);
  void SetHotSpot(float x, float y);
  void SetPosXY(float x, float y);
  void SetScaleXY(float sx, float sy);
  void SetPosZ(float z);
  void Play();
  void SetFrame(int frame);
  void SetFlip(bool flipX, bool flipY, bool flipHotSpot);
  void SetBlendMode(int blend);
  // All four vertex colours and the drawing colour; the vertices get the
  // restore colour back after the next draw.
  void SetColor(const std::string& color);
  void SetMode(int mode);
  // Uses the animation by reference, as SetAnimRef does, and keeps it alive
  // for as long as the entity lives, whoever else holds it.
  void ShareAnimation(std::shared_ptr<CAnimation> animation);

 private:
  std::shared_ptr<CAnimation> mSharedAnimation;
};

// A new animation entity without animation, registered with the entity
// manager.
CAnimExEntity* CreateAnimationEntity();

}  // namespace Kestrum
