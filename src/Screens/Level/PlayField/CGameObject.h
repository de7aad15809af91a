#pragma once
#include <cstddef>
#include <string>

#include "Kestrum/Engine/GameObject/CGameObjectBase.h"
#include "ZOLTFramework/WalkableList.h"

class CPlayField;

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
  // Leaves its play field's lists, wherever it hangs now: a script may have
  // taken it away from its play field (to the inventory, say) before ending
  // it.
  void LeaveLists() override;

 private:
  friend class CPlayField;
  // The play field that lists it, its place in that list and the name it is
  // known by there, so that it leaves them without a search.
  CPlayField* mListedBy = nullptr;
  std::size_t mPlaceInPlayField = ZOLTFramework::WalkableList<CGameObject>::kOutside;
  std::string mListedName;
};
