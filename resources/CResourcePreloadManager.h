#pragma once
// A background preloader of scene textures: scripts hand it the texture files
// of scene folders, a worker thread takes them into the texture cache one at
// a time while the frame rate is high and steady, and folders left unused
// for a number of scene changes are released again.
//
// The game keeps it switched off: IsPreloadManagerEnabled answers false and
// nothing makes a preloader or starts its worker.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Kestrum {

class CResourceManager;

struct SPreloadFile {
  std::string mName;  // as handed in
  bool mLoaded = false;
};

struct SPreloadFolder {
  std::string mName;  // in the texture cache's key form
  std::vector<SPreloadFile> mFiles;
  int mAge = 0;  // scene changes since the folder was last handed in
};

class CResourcePreloadManager {
 public:
  // The cache to load into (the process's by default).
  explicit CResourcePreloadManager(CResourceManager* cache = nullptr);
  ~CResourcePreloadManager();
  CResourcePreloadManager(const CResourcePreloadManager&) = delete;
  CResourcePreloadManager& operator=(const CResourcePreloadManager&) = delete;

  // Adds a folder with its files, or makes a known folder young again.
  void PreloadTextures(const std::string& folder, const std::vector<std::string>& files);
  // Always an empty list: folders are not read.
  std::vector<std::string> ParseFolder(const std::string& folder);

  void SetMaxSizeJPG(unsigned size);
  void SetMaxSizePNG(unsigned size);
  void SetMaxSizeDDS(unsigned size);
  void SetThreadResourceLoadDelay(float seconds);
  void SetFPSThrashold(unsigned fps);
  // 0 counts as 1.
  void SetDistanceToPurge(unsigned distance);
  void SetFPSBufferSize(unsigned size);

  // Once a frame: counts the load delay down, wakes the worker when the
  // frame rate is steady, and records the frame rate.
  void Update(float dt);
  // Once a scene change: ages every folder and releases those past the
  // purge distance.
  void OnSceneChanged();
  // The worker's body: loads one texture a wake-up until stopped.
  void WorkerThread();
  // One step of the worker: the next texture of the first folder that has
  // one left. False when every texture is loaded.
  bool LoadOneTexture();
  // Takes the folder's next unloaded file into the cache, pinned; false
  // when every file is loaded.
  bool LoadNextTexture(SPreloadFolder& folder);
  // Drops the pins of the folder's loaded files.
  void ReleaseFolder(SPreloadFolder& folder);
  // Whether the recent frame rate is high and steady; a pass starts a new
  // window of samples. Called with mMutex held.
  bool IsFpsSteady();

  // For tests and diagnostics.
  std::vector<SPreloadFolder> GetFolders() const;
  unsigned GetDistanceToPurge() const;
  float GetLoadDelay() const;

 private:
  CResourceManager& Cache() const;
  bool LoadNextTextureLocked();

  std::vector<SPreloadFolder> mFolders;
  unsigned mFpsThreshold = 40;
  bool mWorkReady = false;
  std::thread mThread;
  mutable std::mutex mMutex;
  std::condition_variable mCondition;
  bool mStop = false;
  float mLoadDelay = 3.0f;
  unsigned mMaxSizePNG = 500000;
  unsigned mMaxSizeJPG = 300000;
  unsigned mMaxSizeDDS = 2000000;
  unsigned mDistanceToPurge = 4;
  unsigned mFpsBufferSize = 10;
  std::deque<unsigned> mFpsSamples;
  CResourceManager* mCache;
};

// Whether the game uses a preloader: never.
bool IsPreloadManagerEnabled();

}  // namespace Kestrum
