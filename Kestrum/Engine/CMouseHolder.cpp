/*
 * Keeps the single mouse holder entity, made on first use and dropped from the global pointer when
 * it leaves its lists. It moves the cursor and the engine's stored mouse position to wherever the
 * holder is placed.
 */
#include "Kestrum/Engine/CMouseHolder.h"

#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"
#include "hge/HGE.h"

namespace Kestrum {

namespace {
CMouseHolder* gInstance = nullptr;
}  // namespace

CMouseHolder* CMouseHolder::Instance() {
  if (!gInstance) {
    gInstance = new CMouseHolder();
    if (EntityManager* manager = gInstance->GetManager()) manager->RegisterEntity(gInstance);
  }
  return gInstance;
}

CMouseHolder::CMouseHolder() { mVisible = false; }

CMouseHolder::~CMouseHolder() { CMouseHolder::LeaveLists(); }

void CMouseHolder::LeaveLists() {
  // Clears the pointer only when this is the current holder, so a stale one cannot wipe out a
  // newer one.
  if (gInstance == this) gInstance = nullptr;
  CEntity::LeaveLists();
}

void CMouseHolder::Update(float) {
  mSync = false;
  if (HGE* hge = GetEngine() ? GetEngine()->GetHGE() : nullptr) hge->GetMousePos(&mX, &mY);
  // Runs with mSync off, so it returns at once and writes neither the cursor nor the engine's
  // position.
  OnTransformChanged();
  mSync = true;
}

void CMouseHolder::OnTransformChanged() {
  ZOLTFramework::CEngine* engine = GetEngine();
  if (!mSync || !engine) return;
  // The cursor moves only while the window is active; the engine's stored position is set
  // regardless.
  if (HGE* hge = engine->GetHGE(); hge && hge->IsActive()) hge->SetMousePos(mX, mY);
  engine->mMouseX = mX;
  engine->mMouseY = mY;
}

}  // namespace Kestrum
