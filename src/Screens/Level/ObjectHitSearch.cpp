/*
 * Tests one object for a hit, rejecting hidden, fully faded and ignored objects before the
 * per-pixel test of its animation. An object without an animation is never hit.
 */
#include "src/Screens/Level/ObjectHitSearch.h"

#include "Kestrum/Engine/CAnimation.h"
#include "Kestrum/Engine/PixelHitTest.h"

namespace level {

bool IsObjectHitAt(const Kestrum::CGameObjectBase& object, const std::set<std::string>& ignored,
                   const hgeVector& point) {
  if (!object.IsVisible() || object.GetScrOpacity() <= 0.0f) return false;
  if (ignored.count(object.GetName()) != 0) return false;
  const Kestrum::CAnimation* animation = object.GetAnimation();
  return animation && Kestrum::HitTestSpritePixel(object, *animation, point);
}

}  // namespace level
