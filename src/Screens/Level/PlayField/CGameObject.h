#pragma once
#include <string>

#include "Kestrum/Engine/GameObject/CGameObjectBase.h"

// A scene object of the game: what the application's factory makes for the
// play field and the game screens. It behaves exactly as the engine's game
// object; the scripts know it by its own class name.
class CGameObject : public Kestrum::CGameObjectBase {
 public:
  // Takes over the animation; angle in radians.
  CGameObject(const std::string& name, Kestrum::CAnimation* animation, float x, float y, float z, float angle,
              float scaleX, float scaleY);
  ~CGameObject() override;

 protected:
  // Leaves every play field's lists: a script may have taken it away from
  // its play field (to the inventory, say) before ending it.
  void LeaveLists() override;
};
