#pragma once
// The one rule by which the play field and the scripted screens find the
// object under a screen point.
#include <set>
#include <string>
#include <vector>

#include "Kestrum/Engine/GameObject/CGameObjectBase.h"
#include "hge/hgeVector.h"

namespace level {

// Visible, with a screen opacity above 0, not named in the ignore set, and
// drawn with an opaque texel of its current frame at the point.
bool IsObjectHitAt(const Kestrum::CGameObjectBase& object, const std::set<std::string>& ignored,
                   const hgeVector& point);

// The hit object with the greatest screen Z, the first in list order among
// equals; null when nothing is hit.
template <class Object>
Object* FindTopObjectAt(const std::vector<Object*>& objects, const std::set<std::string>& ignored,
                        const hgeVector& point) {
  Object* top = nullptr;
  float topZ = 0.0f;
  for (Object* object : objects) {
    if (!IsObjectHitAt(*object, ignored, point)) continue;
    const float z = object->GetScrZ();
    if (!top || z > topZ) {
      top = object;
      topZ = z;
    }
  }
  return top;
}

}  // namespace level
