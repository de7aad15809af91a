// The engine's own steps for each manager it owns: creation during start-up,
// destruction during teardown.
#include <string>

#include "ZOLTFramework/CCountBase.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/EntityManager.h"
#include "platform/GameLog.h"
#include "resources/ResourceScriptManager.h"

namespace ZOLTFramework {

// --- audio manager ---
// The audio manager is not part of this build yet. Its places in the start-up
// and teardown are kept: the first step of the start-up creates no manager,
// so the lines about the manager and its device (written once the kernel
// exists) have nothing to report, and the teardown writes its line with no
// live tracks, as it does for a manager that was never created.

// First step of the start-up: the manager with the default audio device.
void CEngine::CreateAudioManager() {}

// After the kernel exists: the manager's lines, its device's, the volumes.
void CEngine::ReportAudioManager() {}

// Second step of the teardown; the number of audio tracks still alive.
int CEngine::DestroyAudioManager() { return 0; }

// --- resource script ---

// Creates the manager for the resource script and loads its first group;
// false when the group did not load.
bool CEngine::CreateResourceManager() {
  mResourceManager = new ResourceScriptManager(mResourceFile);
  if (mHGE) {
    mHGE->WriteLogLine("----HINT: ResourceManager is created. Resource file: %s",
                       mResourceFile.c_str());
  }
  GameLog::Instance().Info("ResourceManager is created. Resource file: " + mResourceFile);
  return mResourceManager->LoadGroup();
}

void CEngine::DestroyResourceManager() {
  mResourceManager->FreeAll();
  delete mResourceManager;
  mResourceManager = nullptr;
}

// --- entity manager ---
// Created last and destroyed first, with every entity it owns.

void CEngine::CreateEntityManager() {
  mEntityManager = new EntityManager();
  if (mHGE) mHGE->WriteLogLine("----HINT: EntityManager is created.");
  GameLog::Instance().Info("EntityManager is created.");
}

// The number of entities still alive afterwards: 0 unless one leaked.
int CEngine::DestroyEntityManager() {
  delete mEntityManager;
  mEntityManager = nullptr;
  return CCountBase::GetCount();
}

// --- each frame ---

void CEngine::UpdateManagers(float dt) {
  if (mEntityManager) mEntityManager->Update(dt);
  // The audio manager's update (fades) follows here once it exists.
}

void CEngine::RenderManagers() {
  if (mEntityManager) mEntityManager->Render();
}

}  // namespace ZOLTFramework
