#pragma once
#include <string>

#include "Kestrum/Engine/Effectors/CAnimationEffectorEx.h"

namespace Kestrum {

// The effector scripts create: it joins the entity manager when constructed
// and can be attached to an entity found by its dotted full name.
class CAutoRegisterAnimationEffector : public CAnimationEffectorEx {
 public:
  CAutoRegisterAnimationEffector();
  ~CAutoRegisterAnimationEffector() override;

  using CEntity::AttachTo;
  // An unknown name writes a Warning row and leaves the effector where it is.
  void AttachTo(const std::string& fullName);
};

// A new registered effector: paused, without keys and without a target.
CAutoRegisterAnimationEffector* CreateAnimationEffector();

}  // namespace Kestrum
