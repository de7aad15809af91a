/*
 * Wraps one hgeParticleSystem in an entity. Init loads its description through the HGE kernel,
 * Update advances it and can turn it by the screen angle, and Render moves the emitter to the
 * screen position before drawing. The owner pointer links back to a game object's particle list,
 * and LeaveLists clears that link from both sides. The free functions look up sprites in the
 * resource script and build registered entities for scripts.
 */
#include "Kestrum/Engine/GameObject/CParticleSystemEntity.h"

#include "Kestrum/Engine/GameObject/CGameObjectBase.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"
#include "hge/hgeParticleSystem.h"
#include "platform/GameLog.h"
#include "resources/KernelRef.h"
#include "resources/ResDesc.h"
#include "resources/ResourceScriptManager.h"

namespace Kestrum {

CParticleSystemEntity::~CParticleSystemEntity() {
  // Leaving lists first makes the owner drop its entry, so its list never names a deleted entity.
  CParticleSystemEntity::LeaveLists();
  delete mSystem;
}

void CParticleSystemEntity::LeaveLists() {
  if (mOwner) mOwner->ForgetParticleSystem(this);
  // The pointer is cleared even without an owner, so a second LeaveLists makes no callback.
  mOwner = nullptr;
  CEntity::LeaveLists();
}

void CParticleSystemEntity::Init(const std::string& fileName, hgeSprite* sprite) {
  // A repeated Init frees the previous system, and mSystem stays null until the new one is built.
  delete mSystem;
  mSystem = nullptr;
  // A description that cannot be read leaves the record zeroed: the system
  // stays stopped and emits nothing.
  hgeParticleSystemInfo info{};
  KernelRef hge;
  uint32_t size = 0;
  void* data = hge ? hge->LoadResourceFile(fileName.c_str(), &size) : nullptr;
  if (!data || !info.ReadFromFile(data, size))
    GameLog::Instance().Warning("Can't load particle system: " + fileName);
  // The file buffer is handed back to the kernel whether or not it parsed.
  if (data) hge->FreeResourceFile(data);
  if (!sprite) GameLog::Instance().Warning("Particle system " + fileName + " has no sprite; its particles are not drawn");
  info.sprite = sprite;
  mSystem = new hgeParticleSystem(&info);
}

void CParticleSystemEntity::SetGeneration(bool on) {
  if (!mSystem) return;
  if (on) {
    mSystem->Fire();
  } else {
    mSystem->Stop(false);
  }
  // Marking the system started here keeps the first Update from firing it over a Stop.
  mStarted = true;
}

void CParticleSystemEntity::Update(float dt) {
  if (!mSystem) return;
  if (!mStarted) {
    // The first update only fires; time starts counting with the next one.
    mStarted = true;
    mSystem->Fire();
    return;
  }
  if (!IsVisible()) return;
  // The direction is turned only for this update and then restored, so the angle never builds up:
  // direction 0.5 with a screen angle of 0.2 emits at 0.7.
  if (mAffectedByAngle) {
    const float direction = mSystem->info.fDirection;
    mSystem->info.fDirection = direction + GetScrAngle();
    mSystem->Update(dt);
    mSystem->info.fDirection = direction;
  } else {
    mSystem->Update(dt);
  }
}

void CParticleSystemEntity::Render() {
  if (!mSystem) return;
  // The emitter moves even when no particles are alive, so new ones start from the current
  // position.
  mSystem->MoveEmitter(GetScrX(), GetScrY());
  if (mSystem->GetParticlesAlive() == 0) return;
  // Without opacity tracking the system draws whatever its visibility; with it, only visible
  // entities draw, at their screen opacity.
  if (!mAffectedByOpacity) {
    mSystem->Render();
  } else if (IsVisible()) {
    mSystem->RenderWithAlpha(GetScrOpacity());
  }
}

hgeSprite* FindSpriteResource(const std::string& name) {
  ZOLTFramework::CEngine* engine = ZOLTFramework::CEngine::GetInstance();
  ResourceScriptManager* resources = engine ? engine->GetResourceManager() : nullptr;
  ResDesc* desc = resources ? FindRes(resources, RES_SPRITE, name) : nullptr;
  // The generic resource pointer is read as an hgeSprite because only RES_SPRITE entries are
  // looked up.
  return desc ? reinterpret_cast<hgeSprite*>(desc->Get(resources)) : nullptr;
}

CParticleSystemEntity* CreateParticleSystemEntity(const std::string& fileName, const std::string& spriteName) {
  auto* entity = new CParticleSystemEntity();
  if (ZOLTFramework::CEngine* engine = ZOLTFramework::CEngine::GetInstance()) {
    // The entity is registered before Init, so the manager knows it even when loading fails.
    if (EntityManager* manager = engine->GetEntityManager()) manager->RegisterEntity(entity);
  }
  entity->Init(fileName, FindSpriteResource(spriteName));
  return entity;
}

}  // namespace Kestrum
