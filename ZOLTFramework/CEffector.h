#pragma once
#include "ZOLTFramework/CEntity.h"

namespace ZOLTFramework {

// An entity that drives its parent over time: updated like any entity,
// never drawn.
class CEffector : public CEntity {
 public:
  CEffector();
  ~CEffector() override;
};

}  // namespace ZOLTFramework
