/*
 * Holds the preload queue under mMutex. PreloadTextures adds folders, Update counts mLoadDelay
 * down and wakes the worker once IsFpsSteady passes, and WorkerThread then loads one pinned
 * texture per wake-up through LoadNextTextureLocked. OnSceneChanged ages the folders, and
 * ReleaseFolder drops the pins of those past mDistanceToPurge. The destructor sets mStop under the
 * lock before notifying, so a waiting worker sees it and returns before the join.
 */
#include "resources/CResourcePreloadManager.h"

#include "Kestrum/Core/PathUtils.h"
#include "resources/CResourceManager.h"
#include "resources/KernelRef.h"

namespace Kestrum {

bool IsPreloadManagerEnabled() { return false; }

CResourcePreloadManager::CResourcePreloadManager(CResourceManager* cache) : mCache(cache) {}

CResourcePreloadManager::~CResourcePreloadManager() {
  // A worker that was started must end before its manager goes.
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mStop = true;
  }
  mCondition.notify_all();
  if (mThread.joinable()) mThread.join();
}

CResourceManager& CResourcePreloadManager::Cache() const {
  // A null cache means the process's cache.
  return mCache ? *mCache : CResourceManager::GetInstance();
}

void CResourcePreloadManager::PreloadTextures(const std::string& folder, const std::vector<std::string>& files) {
  // An empty list neither adds a folder nor refreshes a known one.
  if (files.empty()) return;
  std::lock_guard<std::mutex> lock(mMutex);
  const std::string key = MakePathLowerCase(folder);
  for (SPreloadFolder& known : mFolders) {
    if (known.mName == key) {
      // A known folder only gets its age reset; the new file list is not merged in.
      known.mAge = 0;
      return;
    }
  }
  SPreloadFolder added;
  added.mName = key;
  for (const std::string& file : files) added.mFiles.push_back(SPreloadFile{file, false});
  mFolders.push_back(std::move(added));
}

std::vector<std::string> CResourcePreloadManager::ParseFolder(const std::string&) { return {}; }

void CResourcePreloadManager::SetMaxSizeJPG(unsigned size) {
  std::lock_guard<std::mutex> lock(mMutex);
  mMaxSizeJPG = size;
}

void CResourcePreloadManager::SetMaxSizePNG(unsigned size) {
  std::lock_guard<std::mutex> lock(mMutex);
  mMaxSizePNG = size;
}

void CResourcePreloadManager::SetMaxSizeDDS(unsigned size) {
  std::lock_guard<std::mutex> lock(mMutex);
  mMaxSizeDDS = size;
}

void CResourcePreloadManager::SetThreadResourceLoadDelay(float seconds) {
  std::lock_guard<std::mutex> lock(mMutex);
  mLoadDelay = seconds;
}

void CResourcePreloadManager::SetFPSThrashold(unsigned fps) {
  std::lock_guard<std::mutex> lock(mMutex);
  mFpsThreshold = fps;
}

void CResourcePreloadManager::SetDistanceToPurge(unsigned distance) {
  std::lock_guard<std::mutex> lock(mMutex);
  mDistanceToPurge = distance == 0 ? 1 : distance;
}

void CResourcePreloadManager::SetFPSBufferSize(unsigned size) {
  std::lock_guard<std::mutex> lock(mMutex);
  mFpsBufferSize = size;
}

bool CResourcePreloadManager::IsFpsSteady() {
  // With a buffer size of 0, Update keeps no samples and the frame rate always counts as steady.
  if (mFpsBufferSize == 0) return true;
  if (mFpsSamples.size() != mFpsBufferSize) return false;
  unsigned long long sum = 0;
  for (unsigned sample : mFpsSamples) sum += sample;
  const unsigned long long average = sum / mFpsSamples.size();
  // Passes when the average exceeds the threshold and the newest sample exceeds it by more than 5.
  // With threshold 40 and average 50, a newest sample of 46 passes and 45 fails. Clearing means a
  // full new window must fill before the next pass.
  if (average > mFpsThreshold && mFpsSamples.back() > static_cast<unsigned long long>(mFpsThreshold) + 5) {
    mFpsSamples.clear();
    return true;
  }
  return false;
}

void CResourcePreloadManager::Update(float dt) {
  std::lock_guard<std::mutex> lock(mMutex);
  mLoadDelay -= dt;
  if (mLoadDelay < 0.0f) {
    mLoadDelay = 0.0f;
    // The delay is clamped at exactly 0, which the worker's wait condition tests for.
    if (IsFpsSteady() && mWorkReady) mCondition.notify_all();
  }

  KernelRef hge;
  const float fps = hge ? hge->GetFps() : 0.0f;
  // A frame rate that is no number, or none at all, counts as 0.
  const unsigned sample = fps >= 1.0f && fps < 4294967040.0f ? static_cast<unsigned>(fps) : 0;
  mFpsSamples.push_back(sample);
  while (mFpsSamples.size() > mFpsBufferSize) mFpsSamples.pop_front();
}

void CResourcePreloadManager::WorkerThread() {
  std::unique_lock<std::mutex> lock(mMutex);
  for (;;) {
    // Waits with the lock released; the predicate guards against spurious wake-ups.
    mCondition.wait(lock, [this] { return mStop || (mWorkReady && mLoadDelay == 0.0f); });
    if (mStop) return;
    // mWorkReady is cleared before loading and set again only when a texture was loaded, with a
    // 0.3 second pause before the next. Once nothing is left, the worker sleeps until mWorkReady
    // is set again.
    mWorkReady = false;
    if (LoadNextTextureLocked()) {
      mWorkReady = true;
      mLoadDelay = 0.3f;
    }
  }
}

bool CResourcePreloadManager::LoadOneTexture() {
  std::lock_guard<std::mutex> lock(mMutex);
  return LoadNextTextureLocked();
}

bool CResourcePreloadManager::LoadNextTextureLocked() {
  // Folders are served in the order they were added; the first with an unloaded file supplies one
  // texture.
  for (SPreloadFolder& folder : mFolders)
    if (LoadNextTexture(folder)) return true;
  return false;
}

bool CResourcePreloadManager::LoadNextTexture(SPreloadFolder& folder) {
  for (SPreloadFile& file : folder.mFiles) {
    if (file.mLoaded) continue;
    // The pin keeps the texture cached once the handle is gone.
    Cache().GetTexture(file.mName, true).Release();
    // Marked loaded whether or not the load succeeded, so a failed file is not tried again.
    file.mLoaded = true;
    return true;
  }
  return false;
}

void CResourcePreloadManager::OnSceneChanged() {
  std::lock_guard<std::mutex> lock(mMutex);
  for (auto it = mFolders.begin(); it != mFolders.end();) {
    ++it->mAge;
    // With the default distance 4, a folder not handed in again is released on the fifth scene
    // change.
    if (it->mAge > static_cast<long long>(mDistanceToPurge)) {
      ReleaseFolder(*it);
      it = mFolders.erase(it);
    } else {
      ++it;
    }
  }
}

void CResourcePreloadManager::ReleaseFolder(SPreloadFolder& folder) {
  for (const SPreloadFile& file : folder.mFiles)
    if (file.mLoaded) Cache().ReleaseTexture(file.mName);
}

std::vector<SPreloadFolder> CResourcePreloadManager::GetFolders() const {
  std::lock_guard<std::mutex> lock(mMutex);
  // Returns a copy, so callers read it without holding the lock.
  return mFolders;
}

unsigned CResourcePreloadManager::GetDistanceToPurge() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mDistanceToPurge;
}

float CResourcePreloadManager::GetLoadDelay() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mLoadDelay;
}

}  // namespace Kestrum
