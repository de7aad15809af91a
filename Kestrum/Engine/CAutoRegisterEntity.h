#pragma once
#include "ZOLTFramework/CEntity.h"

namespace Kestrum {

// An entity that hands itself to the entity manager of its engine when it is
// built: it waits in the pending list and joins at the end of the next update.
// Scripts use bare ones as invisible parents for grouping; game objects and
// the credits text derive from it. Derived constructors must not throw: the
// manager already holds the object when they run.
class CAutoRegisterEntity : public ZOLTFramework::CEntity {
 public:
  CAutoRegisterEntity();
};

// The script factory: a new registered entity, owned by the manager.
CAutoRegisterEntity* CreateAutoRegisterEntity();

}  // namespace Kestrum
