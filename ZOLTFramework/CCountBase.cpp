/*
 * Keeps the process-wide live count: each construction adds one and each destruction removes one.
 */
#include "ZOLTFramework/CCountBase.h"

namespace ZOLTFramework {

int32_t CCountBase::sCount = 0;

CCountBase::CCountBase() { ++sCount; }

CCountBase::~CCountBase() { --sCount; }

int32_t CCountBase::GetCount() { return sCount; }

}  // namespace ZOLTFramework
