/*
 * Registers each new entity with its engine's entity manager during construction. When there is no
 * manager it logs a Warning, and it also gives scripts a factory for bare entities.
 */
#include "Kestrum/Engine/CAutoRegisterEntity.h"

#include "ZOLTFramework/EntityManager.h"
#include "platform/GameLog.h"

namespace Kestrum {

CAutoRegisterEntity::CAutoRegisterEntity() {
  if (EntityManager* manager = GetManager()) {
    manager->RegisterEntity(this);
  } else {
    GameLog::Instance().Warning("An entity was made without an entity manager; nothing will update or delete it");
  }
}

CAutoRegisterEntity* CreateAutoRegisterEntity() { return new CAutoRegisterEntity(); }

}  // namespace Kestrum
