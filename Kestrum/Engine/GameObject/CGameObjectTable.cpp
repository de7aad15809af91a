/*
 * Keeps a screen's game objects in a WalkableList, where each object records its own slot and its
 * owning table, so leaving needs no search. Registration takes an object away from any other
 * table, attaches it to the screen entity and sets the back pointer. Unregistration only leaves
 * the list and clears that pointer. Name lookup scans in registration order, and the removal paths
 * unregister, detach and, for DeleteObject, destroy.
 */
#include "Kestrum/Engine/GameObject/CGameObjectTable.h"

#include "Kestrum/Core/CApplication.h"
#include "Kestrum/Engine/GameObject/CGameObjectBase.h"
#include "platform/GameLog.h"

namespace Kestrum {

CGameObjectTable::CGameObjectTable(ZOLTFramework::CEntity* screen) : mScreen(screen) {}

CGameObjectTable::~CGameObjectTable() { UnregisterAll(); }

void CGameObjectTable::UnregisterAll() {
  // The loop walks a snapshot, last first, because UnregisterGameObject edits mObjects while it
  // runs.
  const std::vector<CGameObjectBase*> objects = mObjects.Members();
  for (auto object = objects.rbegin(); object != objects.rend(); ++object) UnregisterGameObject(*object);
}

void CGameObjectTable::RegisterGameObject(CGameObjectBase* object) {
  if (!object) return;
  // An object that is ending is refused, so the table never takes in an entity already on its way
  // out.
  if (object->IsEnding()) {
    GameLog::Instance().Warning("Game object " + object->GetName() + " is going; it is not registered");
    return;
  }
  if (object->GetOwningScreen() == this) {
    GameLog::Instance().Warning("Game object " + object->GetName() + " is already registered with this screen");
    return;
  }
  // One table at a time, so no table keeps a pointer the other one's delete
  // would leave dangling.
  if (CGameObjectTable* other = object->GetOwningScreen()) {
    GameLog::Instance().Warning("Game object " + object->GetName() +
                                " is registered with another screen; it moves to this one");
    other->UnregisterGameObject(object);
  }
  // Join is given the object's own place field, which Leave reads back when the object is
  // unregistered.
  mObjects.Join(object, object->mPlaceInTable);
  object->mOwningScreen = this;
  object->AttachTo(mScreen);
}

void CGameObjectTable::UnregisterGameObject(CGameObjectBase* object) {
  // Objects held by another table, or by none, are ignored, so a second call does nothing.
  if (!object || object->GetOwningScreen() != this) return;
  mObjects.Leave(object->mPlaceInTable);
  object->mOwningScreen = nullptr;
}

CGameObjectBase* CGameObjectTable::GetObject(const std::string& name) const {
  return mObjects.Find([&](const CGameObjectBase* object) { return object->GetName() == name; });
}

CGameObjectBase* CGameObjectTable::CreateObject(const std::string& name, CAnimation* animation, float x, float y,
                                                float z, float angleDegrees, float scaleX, float scaleY) {
  // The factory is found only when the engine singleton is a CApplication.
  auto* application = dynamic_cast<CApplication*>(ZOLTFramework::CEngine::GetInstance());
  std::shared_ptr<CFactoryBase> factory = application ? application->GetFactory() : nullptr;
  if (!factory || !animation) {
    GameLog::Instance().Warning("Can't create game object " + name +
                                (factory ? ": no animation" : ": no game object factory"));
    return nullptr;
  }
  // Degrees are converted to radians: 90 gives about 1.5708.
  const float radians = static_cast<float>(static_cast<double>(angleDegrees) * 3.1415927 / 180.0);
  CGameObjectBase* object = factory->CreateGameObject(name, animation, x, y, z, radians, scaleX, scaleY);
  // A null result from the factory is returned as it is, without a warning.
  if (object) RegisterGameObject(object);
  return object;
}

void CGameObjectTable::RemoveObject(const std::string& name) {
  if (CGameObjectBase* object = GetObject(name)) {
    // The object is unregistered before Detach, so the table drops it before it becomes a root
    // entity.
    UnregisterGameObject(object);
    object->Detach();
  }
}

void CGameObjectTable::DeleteObject(const std::string& name) {
  if (CGameObjectBase* object = GetObject(name)) {
    UnregisterGameObject(object);
    object->Detach();
    object->Destroy();
  }
}

}  // namespace Kestrum
