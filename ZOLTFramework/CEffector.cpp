#include "ZOLTFramework/CEffector.h"

namespace ZOLTFramework {

// Effectors start active and invisible, so they update but are never drawn.
CEffector::CEffector() {
  SetActive(true);
  SetVisible(false);
}

CEffector::~CEffector() = default;

}  // namespace ZOLTFramework
