// The engine's own steps for each manager it owns: creation during start-up,
// destruction during teardown.
#include <string>

#include "ZOLTFramework/CEngine.h"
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
// Created last and destroyed first. Until the entity manager is part of the
// build, neither step has anything to do, and no entity is alive.

void CEngine::CreateEntityManager() {}

int CEngine::DestroyEntityManager() { return 0; }

// --- each frame ---

void CEngine::UpdateManagers(float dt) {}

void CEngine::RenderManagers() {}

}  // namespace ZOLTFramework
