#pragma once
// The engine object: owner of the kernel, the resource script, the entity
// manager and the audio manager. It hands its configuration to the kernel,
// creates the managers in a fixed order (one log line per step), runs the
// kernel's frame and render callbacks and tears everything down in reverse
// order. One engine object exists per process; GetInstance reaches it.
#include <string>

#include "hge/HGE.h"
#include "hge/LifeTracked.h"
#include "port/os/InstanceLock.h"

class AudioManager;
class EntityManager;
class ResourceScriptManager;

namespace ZOLTFramework {

// A script keeping the engine (APP, GetEngine()) past its end gets "the
// object was deleted".
class CEngine : public Kestrum::LifeTracked {
 public:
  CEngine();
  virtual ~CEngine();
  CEngine(const CEngine&) = delete;
  CEngine& operator=(const CEngine&) = delete;

  // Reached from the kernel's callbacks; the engine's own versions do nothing.
  virtual bool Frame(float dt) { return false; }  // result ignored
  virtual bool Render() { return false; }
  virtual bool GfxRestore() { return false; }
  virtual bool FocusLost() { return false; }
  virtual bool FocusGain() { return false; }
  virtual bool Exit() { return true; }  // true: the window may close
  virtual bool WorkstationLock() { return true; }
  virtual bool WorkstationUnlock() { return true; }

  // Hands the configuration and the "SYSTEM" keys of the ini file to the
  // kernel; copies the shipped ini file into the save folder on the first run.
  void ApplySettings();
  // Audio, game log, window and graphics device, resources, entity manager;
  // false ends the start-up.
  bool Init();
  // Holds the save folder against a second copy of the game until this
  // object is gone; false when another copy holds it. Something other than
  // a file in the lock's place is set aside first; a folder that still
  // cannot be locked (read-only) is not refused here, but a Warning row says so.
  bool LockSaveFolder();

  // The process's engine object; null when there is none.
  static CEngine* GetInstance();
  std::string GetSaveFolder() const { return mSaveFolder; }

  HGE* GetHGE() const { return mHGE; }
  EntityManager* GetEntityManager() const { return mEntityManager; }
  AudioManager* GetAudioManager() const { return mAudioManager; }
  ResourceScriptManager* GetResourceManager() const { return mResourceManager; }

  // The kernel callbacks; each reaches the process's engine object.
  static bool FrameFunc();
  static bool RenderFunc();
  static bool GfxRestoreFunc();
  static bool FocusLostFunc();
  static bool FocusGainFunc();
  static bool ExitFunc();
  static bool WorkstationLockFunc();
  static bool WorkstationUnlockFunc();

  // --- configuration and state ---
  const char* mIcon = nullptr;  // icon resource name handed to the kernel
  std::string mIniFile = "app.ini";
  std::string mLogFile = "app.log";
  std::string mResourceFile;  // resource script; empty: none
  std::string mPackFile;      // resource pack; empty: none
  std::string mPackPassword;
  std::string mCursorSprite = "Cursor";  // resource-script sprite drawn as the cursor
  std::string mTitle = "Narvelo Application";
  std::string mVersion;
  std::string mSaveFolder;  // ends in a separator; ini file and logs live there
  bool mQuit = false;       // ends the main loop after the current frame
  bool mDrawCursor = true;  // allows the render callback's cursor sprite
  HGE* mHGE = nullptr;      // one reference held
  float mFPS = 300.0f;
  float mScreenWidth = 800.0f, mScreenHeight = 600.0f;  // logical screen
  float mDeviceWidth = 800.0f, mDeviceHeight = 600.0f;  // scaled full screen
  float mMouseX = 0.0f, mMouseY = 0.0f;                 // logical points
  float mTimeScale = 1.0f;

 protected:
  ResourceScriptManager* mResourceManager = nullptr;
  EntityManager* mEntityManager = nullptr;
  AudioManager* mAudioManager = nullptr;

 private:
  // Let go after the teardown, which still writes into the folder.
  port::os::InstanceLock mSaveFolderLock;

  void CopyShippedIniFile(const std::string& target);
  // Renames something other than a file in the lock's place out of the way.
  bool SetLockAside(const std::string& path);
  void WriteStartRows();
  void CreateAudioManager();
  void ReportAudioManager();
  int DestroyAudioManager();
  bool CreateResourceManager();
  void DestroyResourceManager();
  void CreateEntityManager();
  int DestroyEntityManager();
  void UpdateManagers(float dt);  // entity manager, then audio manager
  void RenderManagers();
  void Teardown();
};

}  // namespace ZOLTFramework
