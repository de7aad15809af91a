// The engine's own steps for each manager it owns: creation during start-up,
// destruction during teardown.
#include <string>

#include "Kestrum/Audio/AudioManager.h"
#include "ZOLTFramework/CCountBase.h"
#include "ZOLTFramework/CEngine.h"
#include "ZOLTFramework/CTrack.h"
#include "ZOLTFramework/EntityManager.h"
#include "platform/GameLog.h"
#include "port/os/MessageBox.h"
#include "resources/ResourceScriptManager.h"

namespace ZOLTFramework {

// --- audio manager ---

// First step of the start-up, before the window: the manager with the
// default audio device. Without one the game runs silent after a warning.
void CEngine::CreateAudioManager() {
  mAudioManager = new AudioManager();
  if (mAudioManager->OpenDevice()) return;
  port::os::ShowMessageBox("Warning", "Sound Card not detected. The game will continue without audio.",
                           port::os::MessageBoxKind::Warning);
}

// After the kernel exists: the manager's lines, its device's, the volumes.
void CEngine::ReportAudioManager() {
  if (!mAudioManager) return;
  GameLog& log = GameLog::Instance();
  mHGE->WriteLogLine("----HINT: AudioManager is created.");
  log.Info("AudioManager is created.");
  if (mAudioManager->HasDevice()) {
    mAudioManager->SetSoundVolume(mHGE->ReadIniFloat("SYSTEM", "SoundVolume", 1.0f));
    mAudioManager->SetMusicVolume(mHGE->ReadIniFloat("SYSTEM", "MusicVolume", 0.8f));
    mHGE->WriteLogLine("----HINT: Audio device is created.");
    log.Info("Audio device is created.");
  } else {
    mHGE->WriteLogLine("-WARNING: Audio device is NOT created.");
    log.Warning("Audio device is NOT created.");
  }
}

// Second step of the teardown, before the kernel's shutdown (the device
// closes with the manager); the number of audio tracks still alive.
int CEngine::DestroyAudioManager() {
  delete mAudioManager;
  mAudioManager = nullptr;
  return CTrack::GetLiveCount();
}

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
  if (mAudioManager) mAudioManager->Update(dt);
}

void CEngine::RenderManagers() {
  if (mEntityManager) mEntityManager->Render();
}

}  // namespace ZOLTFramework
