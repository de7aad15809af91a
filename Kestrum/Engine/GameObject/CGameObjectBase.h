#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "Kestrum/Engine/CAutoRegisterEntity.h"
#include "Kestrum/Engine/CRenderClipper.h"
#include "ZOLTFramework/WalkableList.h"

namespace Kestrum {

class CAnimation;
class CGameObjectTable;
class CParticleSystemEntity;

// A clickable, animated thing of a scene: a self-registering entity that owns
// one animation, draws it with its screen transform and opacity, can clip its
// drawing to a box around itself, and carries particle systems as children.
class CGameObjectBase : public CAutoRegisterEntity, public CRenderClipper {
 public:
  struct ParticleEntry {
    CParticleSystemEntity* entity;
    // Jumps to a random point of the current frame every update.
    bool randomPlacement;
  };

  // Takes over the animation; angle in radians.
  CGameObjectBase(const std::string& name, CAnimation* animation, float x, float y, float z, float angle,
                  float scaleX, float scaleY);
  ~CGameObjectBase() override;
  CGameObjectBase(const CGameObjectBase&) = delete;
  CGameObjectBase& operator=(const CGameObjectBase&) = delete;

  void Update(float dt) override;
  void Render() override;

  CAnimation* GetAnimation() const { return mAnimation; }
  // Makes a copy of the animation current; null or the current one is
  // ignored. The argument stays the caller's.
  void SetAnimation(const CAnimation* animation);

  // A fired particle system attached to this object, z 0.001; null when the
  // object can take no child.
  CParticleSystemEntity* AddParticleSystem(const std::string& fileName, const std::string& spriteName,
                                           bool randomPlacement);
  bool HasParticleSystem() const { return !mParticles.empty(); }
  // Null and a Warning row outside 0..count-1.
  CParticleSystemEntity* GetParticleSystem(int index) const;
  // Kills the particles and destroys the entity; a Warning row outside 0..count-1.
  void DeleteParticleSystem(int index);
  void ResetParticleSystem();
  const std::vector<ParticleEntry>& GetParticleSystems() const { return mParticles; }

  // The table that holds this object, or null.
  CGameObjectTable* GetOwningScreen() const { return mOwningScreen; }
  // Drops the entry of a particle entity that is being deleted.
  void ForgetParticleSystem(CParticleSystemEntity* entity);

 protected:
  // Its particle systems end with it.
  void BeforeDelete() override;
  // Leaves its screen's table.
  void LeaveLists() override;

 private:
  friend class CGameObjectTable;
  // Set by the table that holds it.
  CGameObjectTable* mOwningScreen = nullptr;
  // Its place in its owning screen's table.
  std::size_t mPlaceInTable = ZOLTFramework::WalkableList<CGameObjectBase>::kOutside;
  CAnimation* mAnimation;
  std::vector<ParticleEntry> mParticles;
};

}  // namespace Kestrum
