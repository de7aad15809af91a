/*
 * Registers each effector with the entity manager as it is built, when a manager exists. It finds
 * attachment targets by full name through that same manager.
 */
#include "Kestrum/Engine/Effectors/CAutoRegisterAnimationEffector.h"

#include "ZOLTFramework/EntityManager.h"
#include "platform/GameLog.h"

namespace Kestrum {

CAutoRegisterAnimationEffector::CAutoRegisterAnimationEffector() {
  // With no manager, the effector stays unregistered and nothing is logged.
  if (EntityManager* manager = GetManager()) manager->RegisterEntity(this);
}

CAutoRegisterAnimationEffector::~CAutoRegisterAnimationEffector() = default;

void CAutoRegisterAnimationEffector::AttachTo(const std::string& fullName) {
  EntityManager* manager = GetManager();
  CEntity* target = manager ? manager->FindEntity(fullName) : nullptr;
  if (!target) {
    GameLog::Instance().Warning("Attaching to a NULL object");
    return;
  }
  CEntity::AttachTo(target);
}

CAutoRegisterAnimationEffector* CreateAnimationEffector() { return new CAutoRegisterAnimationEffector(); }

}  // namespace Kestrum
