#pragma once
#include <string>

#include "ZOLTFramework/CEntity.h"

class hgeParticleSystem;
class hgeSprite;

namespace Kestrum {

class CGameObjectBase;

// One particle emitter in the entity tree: it emits from the entity's screen
// position, may turn its emission direction with the entity's screen angle
// and fade with its screen opacity. The first update fires it.
class CParticleSystemEntity : public ZOLTFramework::CEntity {
 public:
  CParticleSystemEntity() = default;
  ~CParticleSystemEntity() override;

  void Update(float dt) override;
  void Render() override;
  // Replaces the system with one loaded from the .psi file; a missing file
  // gives an inert system, no sprite a system that draws nothing.
  virtual void Init(const std::string& fileName, hgeSprite* sprite);

  // True fires the system, false stops it and lets its particles die out;
  // either way the first update no longer fires it.
  void SetGeneration(bool on);
  void AffectedByEntityAngle(bool on) { mAffectedByAngle = on; }
  void AffectedByOpacity(bool on) { mAffectedByOpacity = on; }
  hgeParticleSystem* GetParticleSystem() const { return mSystem; }

  // The game object whose list holds this entity; it drops the entry when
  // the entity goes away by other means.
  void SetOwner(CGameObjectBase* owner) { mOwner = owner; }

 protected:
  // Leaves its game object's list.
  void LeaveLists() override;

 private:

  hgeParticleSystem* mSystem = nullptr;
  bool mStarted = false;
  bool mAffectedByAngle = false;
  bool mAffectedByOpacity = false;
  CGameObjectBase* mOwner = nullptr;
};

// The resource script's sprite of that name, or null.
hgeSprite* FindSpriteResource(const std::string& name);

// The script factory: a new registered entity with the system loaded.
CParticleSystemEntity* CreateParticleSystemEntity(const std::string& fileName, const std::string& spriteName);

}  // namespace Kestrum
