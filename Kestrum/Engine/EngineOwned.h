#pragma once
#include <algorithm>

#include "Kestrum/Core/ScriptReference.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"

namespace Kestrum {

// The holder of entities that scripts construct (class_<T, Base,
// EngineOwned<T>> with a constructor): the entity goes to the entity
// manager, which deletes it after its Destroy; Lua's collector never does,
// and the script's reference is a checked one (Core/ScriptReference.h).
// An entity that registered itself is not registered again.
template <class T>
class EngineOwned : public ScriptRef<T> {
 public:
  explicit EngineOwned(T* entity) : ScriptRef<T>(entity) {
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
};

template <class T>
T* get_pointer(const EngineOwned<T>& holder) {
  return holder.get();
}

}  // namespace Kestrum

namespace luabind {
namespace detail {

template <class T, class Pointee>
class pointer_holder<Kestrum::EngineOwned<T>, Pointee>
    : public Kestrum::script_ref::Holder<Kestrum::EngineOwned<T>, T> {
 public:
  using Kestrum::script_ref::Holder<Kestrum::EngineOwned<T>, T>::Holder;
};

}  // namespace detail
}  // namespace luabind
