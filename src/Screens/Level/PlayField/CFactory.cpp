/*
 * Makes every game object as a CGameObject, allocated with nothrow new so that an allocation
 * failure reaches the caller as a null result.
 */
#include "src/Screens/Level/PlayField/CFactory.h"

#include <new>

#include "src/Screens/Level/PlayField/CGameObject.h"

namespace Kestrum {

CGameObjectBase* CFactory::CreateGameObject(const std::string& name, CAnimation* animation, float x, float y,
                                            float z, float angle, float scaleX, float scaleY) {
  return new (std::nothrow) CGameObject(name, animation, x, y, z, angle, scaleX, scaleY);
}

}  // namespace Kestrum
