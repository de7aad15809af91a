#pragma once
#include <string>
#include <vector>

#include "ZOLTFramework/WalkableList.h"

namespace ZOLTFramework {
class CEntity;
}

namespace Kestrum {

class CAnimation;
class CGameObjectBase;

// The named game objects of a game screen, in registration order. The table
// owns none of them (the entity manager does); registered objects are
// attached to the screen entity. An object stands in at most one table, once.
class CGameObjectTable {
 public:
  explicit CGameObjectTable(ZOLTFramework::CEntity* screen);
  // Unregisters every object, last first; deletes none.
  virtual ~CGameObjectTable();
  void UnregisterAll();
  CGameObjectTable(const CGameObjectTable&) = delete;
  CGameObjectTable& operator=(const CGameObjectTable&) = delete;

  // Appends the object and attaches it to the screen. An object already here,
  // or one that is going, is left alone with a Warning row; one held by
  // another table moves here.
  void RegisterGameObject(CGameObjectBase* object);
  // Ends the registration; the object stays attached and alive.
  void UnregisterGameObject(CGameObjectBase* object);
  // The first object bearing the name exactly, or null.
  CGameObjectBase* GetObject(const std::string& name) const;
  bool HasObject(const std::string& name) const { return GetObject(name) != nullptr; }
  // In registration order.
  std::vector<CGameObjectBase*> GetObjects() const { return mObjects.Members(); }
  // A new object from the application's factory, registered here; angle in
  // degrees. Null without a factory or an animation.
  CGameObjectBase* CreateObject(const std::string& name, CAnimation* animation, float x, float y, float z,
                                float angleDegrees, float scaleX, float scaleY);
  // Unregisters and detaches it; it lives on as a root entity.
  void RemoveObject(const std::string& name);
  // As RemoveObject, then destroys it.
  void DeleteObject(const std::string& name);

 private:
  ZOLTFramework::CEntity* mScreen;
  // An object leaves in constant time: it knows its place here.
  ZOLTFramework::WalkableList<CGameObjectBase> mObjects;
};

}  // namespace Kestrum
