#pragma once
#include <string>

#include "Kestrum/Core/CFactoryBase.h"

namespace Kestrum {

// The game's maker of game objects: every object a screen or the play field
// creates is a CGameObject.
class CFactory : public CFactoryBase {
 public:
  // Null when memory runs out.
  CGameObjectBase* CreateGameObject(const std::string& name, CAnimation* animation, float x, float y, float z,
                                    float angle, float scaleX, float scaleY) override;
};

}  // namespace Kestrum
