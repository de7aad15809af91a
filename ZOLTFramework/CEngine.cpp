// Engine object: settings, start-up in its fixed order, teardown in reverse.
// The kernel callbacks are in CEngine_Callbacks.cpp, the managers' own steps
// in CEngine_Managers.cpp.
#include "ZOLTFramework/CEngine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "Kestrum/Core/ScriptMadeObjects.h"
#include "platform/GameLog.h"
#include "port/os/AtomicFile.h"
#include "port/os/Paths.h"
#include "port/video/VideoManager.h"

namespace ZOLTFramework {

namespace {
CEngine* gEngine = nullptr;
}  // namespace

CEngine* CEngine::GetInstance() { return gEngine; }

CEngine::CEngine() {
  mHGE = CreateEngine(ENGINE_VERSION);
  gEngine = this;
}

CEngine::~CEngine() {
  Teardown();
  if (gEngine == this) gEngine = nullptr;
}

void CEngine::ApplySettings() {
  // The save folder is settled: rows of the game log go there from now on,
  // so that a start-up refused before the engine starts still says why.
  GameLog::Instance().SetFolder(mSaveFolder);
  // A copy of the game killed while it saved left its temporary files.
  for (const std::string& name : port::os::RemoveStaleTemporaryFiles(mSaveFolder)) {
    GameLog::Instance().Info("Removed \"" + name + "\", left behind by a save that was cut short");
  }
  if (!mHGE) return;
  mHGE->SetCallbackState(FrameCallback, FrameFunc);
  mHGE->SetCallbackState(RenderCallback, RenderFunc);
  mHGE->SetCallbackState(GraphicsRestoreCallback, GfxRestoreFunc);
  mHGE->SetCallbackState(FocusLostCallback, FocusLostFunc);
  mHGE->SetCallbackState(FocusGainCallback, FocusGainFunc);
  mHGE->SetCallbackState(ExitCallback, ExitFunc);
  mHGE->SetCallbackState(WorkstationLockCallback, WorkstationLockFunc);
  mHGE->SetCallbackState(WorkstationUnlockCallback, WorkstationUnlockFunc);

  const std::string iniPath = mSaveFolder + mIniFile;
  const std::string logPath = mSaveFolder + mLogFile;
  CopyShippedIniFile(iniPath);

  mHGE->SetStringState(IniFile, iniPath.c_str());
  mHGE->SetStringState(LogFile, logPath.c_str());  // the text log starts empty
  mHGE->SetStringState(IconName, mIcon);
  mHGE->SetStringState(Title, mTitle.c_str());

  mHGE->SetIntState(ScreenWidth, static_cast<int>(mScreenWidth));
  mHGE->SetIntState(ScreenHeight, static_cast<int>(mScreenHeight));
  mHGE->SetIntState(DeviceWidth, static_cast<int>(mDeviceWidth));
  mHGE->SetIntState(DeviceHeight, static_cast<int>(mDeviceHeight));

  mHGE->SetBoolState(Windowed, mHGE->ReadIniInt("SYSTEM", "Windowed", 0) != 0);
  mHGE->SetBoolState(ScaledFullScreen, mHGE->ReadIniInt("SYSTEM", "Widescreen", 0) != 0);
  mHGE->SetBoolState(HideCursor, mHGE->ReadIniInt("SYSTEM", "SysCursor", 0) == 0);

  mHGE->SetIntState(FrameRate, static_cast<int>(mFPS));

  mHGE->SetBoolState(UnusedBoolState7, false);
  // All audio goes through the audio manager; the kernel's sound layer stays off.
  mHGE->SetBoolState(UseSound, false);
}

// The player's settings file is made from the shipped one on the first run
// and never overwritten afterwards, not even by another copy of the game
// starting at the same moment; a failed copy leaves no half-written file.
void CEngine::CopyShippedIniFile(const std::string& target) {
  if (port::os::paths::Exists(target)) return;
  std::string bytes;
  if (!port::os::ReadWholeFile(mIniFile, bytes)) return;
  port::os::ReplaceFile(target, bytes, port::os::WriteMode::KeepExisting);
}

// Only another copy holding the lock refuses this one. Whatever else keeps
// the lock from being taken would let two copies run on one folder and
// overwrite each other's progress: something other than a file in its place
// is set aside, as a damaged save is, and the lock taken again; where it
// still cannot be taken, a Warning row says so.
bool CEngine::LockSaveFolder() {
  using Result = port::os::InstanceLock::Result;
  const std::string path = mSaveFolder + "app.lock";
  Result result = mSaveFolderLock.Take(path);
  if (result == Result::Unavailable && port::os::InstanceLock::IsNotAFile(path) && SetLockAside(path)) {
    result = mSaveFolderLock.Take(path);
  }
  if (result == Result::Unavailable) {
    GameLog::Instance().Warning("Cannot lock \"" + port::os::paths::DisplayPath(path) + "\" (" +
                                std::strerror(mSaveFolderLock.LastError()) +
                                "): another copy of the game started on this save folder will not be stopped");
  }
  return result != Result::InUse;
}

bool CEngine::SetLockAside(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
  const std::string base = path + ".not-a-file-" + stamp;
  std::string aside = base;
  for (int n = 2; port::os::paths::Exists(aside); ++n) aside = base + "-" + std::to_string(n);
  if (!port::os::paths::Rename(path, aside)) return false;
  GameLog::Instance().Warning("\"" + port::os::paths::DisplayPath(path) + "\" was not a file; it is kept as \"" +
                              port::os::paths::DisplayPath(aside) + "\"");
  return true;
}

bool CEngine::Init() {
  CreateAudioManager();

  GameLog& log = GameLog::Instance();
  log.SetFolder(mSaveFolder);
  // A row written earlier in this start-up may have started the log already.
  if (!log.SessionStarted()) log.StartSession();
  WriteStartRows();

  if (!mHGE || !mHGE->System_Initiate()) {
    if (mHGE) mHGE->WriteLogLine("ERORR: Error HGE creating.");
    log.Error("Error HGE creating.");
    return false;
  }
  mHGE->WriteLogLine("----HINT: HGE is created.");
  log.Info("HGE is created.");

  ReportAudioManager();

  if (!mPackFile.empty() && !mHGE->AttachPack(mPackFile.c_str(), mPackPassword.c_str())) {
    mHGE->WriteLogLine("ERORR: Error ResPack attaching.");
    log.Error("Error ResPack attaching.");
    return false;
  }

  if (!mResourceFile.empty()) {
    if (CreateResourceManager()) {
      mHGE->WriteLogLine("----HINT: Init resource group is loaded.");
      log.Info("Init resource group is loaded.");
    } else {
      mHGE->WriteLogLine("-WARNING: Init resource group is NOT loaded.");
      log.Warning("Init resource group is NOT loaded.");
    }
  } else {
    mHGE->WriteLogLine("-WARNING: Resource file is not used.");
    log.Warning("Resource file is not used.");
  }

  CreateEntityManager();
  return true;
}

void CEngine::WriteStartRows() {
  GameLog& log = GameLog::Instance();
  std::string exe;
  if (port::os::paths::ExecutablePath(exe)) {
    log.Info("Executable file path: " + exe);
  } else {
    log.Info("Executable file path: Error GetModuleFileName(). GetLastError() returns " +
             std::to_string(errno));
  }
  log.Info("Production name: " + mTitle + " ( version: " + mVersion + " )");
  if (mHGE) {
    mHGE->WriteLogLine("Production name: %s ( version: %s )", mTitle.c_str(), mVersion.c_str());
  }
}

// Reverse order of creation; steps 1 and 2 write their lines even when the
// manager was never created.
void CEngine::Teardown() {
  GameLog& log = GameLog::Instance();

  const int entities = DestroyEntityManager();
  if (mHGE) mHGE->WriteLogLine("----HINT: EntityManager is destroyed (%d).", entities);
  log.Info("EntityManager is destroyed: " + std::to_string(entities));
  const int unclaimed = Kestrum::script_made::DeleteUnclaimed();
  if (unclaimed > 0) log.Info("Objects made for scripts that no owner took are deleted: " + std::to_string(unclaimed));
  // The video entities went with their manager; the video workers go now,
  // not in static destruction.
  port::video::Shutdown();

  const int tracks = DestroyAudioManager();
  if (mHGE) mHGE->WriteLogLine("----HINT: AudioManager is destroyed (%d).", tracks);
  log.Info("AudioManager is destroyed: " + std::to_string(tracks));

  if (mResourceManager) {
    DestroyResourceManager();
    if (mHGE) mHGE->WriteLogLine("----HINT: ResourceManager is destroyed.");
    log.Info("ResourceManager is destroyed.");
  }

  if (mHGE) {
    mHGE->Shutdown();
    mHGE->WriteLogLine("----HINT: HGE is destroyed.");
    log.Info("HGE is destroyed.");
    mHGE->Release();
    mHGE = nullptr;
  }
  // No count of a repeated row is left unwritten when the game ends.
  log.WriteCounts();
}

}  // namespace ZOLTFramework
