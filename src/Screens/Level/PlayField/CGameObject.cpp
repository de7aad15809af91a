/*
 * A game object that, when it leaves its lists or is destroyed, first takes itself out of
 * whichever play field lists it, found through its own back-pointer. It then leaves the base
 * lists.
 */
#include "src/Screens/Level/PlayField/CGameObject.h"

#include "src/Screens/Level/PlayField/CPlayField.h"

CGameObject::CGameObject(const std::string& name, Kestrum::CAnimation* animation, float x, float y, float z,
                         float angle, float scaleX, float scaleY)
    : CGameObjectBase(name, animation, x, y, z, angle, scaleX, scaleY) {}

CGameObject::~CGameObject() { CGameObject::LeaveLists(); }

void CGameObject::LeaveLists() {
  CPlayField::ForgetDeletedObject(this);
  CGameObjectBase::LeaveLists();
}
