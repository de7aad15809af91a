#pragma once
#include <algorithm>

#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"

namespace Kestrum {

// The holder of entities that scripts construct (class_<T, Base,
// EngineOwned<T>> with a constructor): the entity goes to the entity
// manager, which deletes it after its Destroy; Lua's collector never does.
// An entity that registered itself is not registered again.
template <class T>
class EngineOwned {
 public:
  explicit EngineOwned(T* entity) : mEntity(entity) {
    ZOLTFramework::CEngine* engine = entity ? entity->GetEngine() : nullptr;
    EntityManager* manager = engine ? engine->GetEntityManager() : nullptr;
    if (!manager) return;
    const auto& pending = manager->GetPending();
    const auto& joined = manager->GetEntities();
    if (std::find(pending.begin(), pending.end(), entity) == pending.end() &&
        std::find(joined.begin(), joined.end(), entity) == joined.end()) {
      manager->RegisterEntity(entity);
    }
  }
  T* get() const { return mEntity; }

 private:
  T* mEntity;
};

template <class T>
T* get_pointer(const EngineOwned<T>& holder) {
  return holder.get();
}

}  // namespace Kestrum
