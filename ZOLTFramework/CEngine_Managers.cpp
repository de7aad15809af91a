// The engine's own steps for each manager it owns: creation during start-up,
// destruction during teardown.
#include <string>

#include "ZOLTFramework/CEngine.h"
#include "platform/GameLog.h"
#include "resources/ResourceScriptManager.h"

namespace ZOLTFramework {

// --- audio manager ---
// The audio manager is not part of this build yet. Its places in the start-up
// and teardown are kept: the start-up creates nothing, so the lines about the
// manager and its device are not written, and the teardown writes its line
// with no live tracks, as it does for a manager that was never created.

void CEngine::CreateAudioManager() {}

void CEngine::ReportAudioManager() {
  if (!mAudioManager) return;
}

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
