/*
 * Owns every clip in clips_, and lists the Ogg clips in decodables_ as well, for the workers. Each
 * worker waits on changed_ under mutex_, takes a job from findJob in turn, marks it claimed,
 * decodes one frame with the lock released, then clears the claim and notifies. destroyVideoClip
 * relies on that claim to wait until no worker still holds the clip. A global pointer keeps the
 * first manager, and a global maker lets tests replace the Ogg clips.
 */
#include "port/video/VideoManager.h"

#include <algorithm>

#include "port/video/OggTheoraClip.h"

namespace port::video {

// Starts unset, so a manager uses the worker count its constructor is given.
int Settings::workers = Settings::kUnset;

namespace {

constexpr int kMaxWorkers = 16;

TheoraVideoManager* gSingleton = nullptr;
TheoraVideoManager::ClipMaker gClipMaker;

}  // namespace

TheoraVideoManager::TheoraVideoManager(int workerThreads) {
  // A later manager made while one exists is not registered as the singleton.
  if (!gSingleton) gSingleton = this;
  startWorkers(Settings::workers != Settings::kUnset ? Settings::workers : workerThreads);
}

TheoraVideoManager::~TheoraVideoManager() {
  // The workers stop before the clips go, so none can be decoding a clip as it is destroyed.
  stopWorkers();
  clips_.clear();
  if (gSingleton == this) gSingleton = nullptr;
}

TheoraVideoManager* TheoraVideoManager::getSingletonPtr() { return gSingleton; }

TheoraVideoManager::ClipMaker TheoraVideoManager::SetClipMaker(ClipMaker maker) {
  // The swap leaves the old maker in the argument, which is returned; an empty maker brings back
  // the Ogg clips.
  std::swap(gClipMaker, maker);
  return maker;
}

TheoraVideoClip* TheoraVideoManager::createVideoClip(TheoraDataSource* source, int outputMode,
                                                     int numPrecachedFrames, bool usePower2Stride) {
  // Owned at once, so the source is deleted on every early return.
  std::unique_ptr<TheoraDataSource> owned(source);
  if (outputMode != kOutputModeBgrx || usePower2Stride) return nullptr;
  if (gClipMaker) {
    // The maker's clips go only into clips_, not decodables_, so no worker ever decodes them.
    std::unique_ptr<TheoraVideoClip> clip = gClipMaker(std::move(owned), numPrecachedFrames);
    if (!clip) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    clips_.push_back(std::move(clip));
    return clips_.back().get();
  }
  std::unique_ptr<OggTheoraClip> clip = OggTheoraClip::Open(std::move(owned), numPrecachedFrames, *this);
  if (!clip) return nullptr;
  OggTheoraClip* raw = clip.get();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    clips_.push_back(std::move(clip));
    decodables_.push_back(raw);
  }
  // The first frames are decoded before the clip is handed out.
  raw->update(0.0f);
  return raw;
}

void TheoraVideoManager::destroyVideoClip(TheoraVideoClip* clip) {
  std::unique_ptr<TheoraVideoClip> doomed;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    auto it = std::find_if(clips_.begin(), clips_.end(), [&](const auto& c) { return c.get() == clip; });
    if (it == clips_.end()) return;
    // The clip is destroyed when doomed leaves scope at the end of the function, after the lock is
    // released and after any worker has finished with it.
    doomed = std::move(*it);
    clips_.erase(it);
    auto job = std::find_if(decodables_.begin(), decodables_.end(),
                            [&](Decodable* d) { return dynamic_cast<TheoraVideoClip*>(d) == clip; });
    // Erasing the clip first keeps findJob from claiming it again; the wait then lasts only until
    // the worker that holds it clears the claim and notifies.
    if (job != decodables_.end()) {
      Decodable* decodable = *job;
      decodables_.erase(job);
      changed_.wait(lock, [&] { return !decodable->claimed; });
    }
  }
}

void TheoraVideoManager::setNumWorkerThreads(int count) {
  // A Settings::workers of 0 fixes the count, so no call can start workers.
  if (Settings::workers == 0) return;
  count = std::clamp(count, 0, kMaxWorkers);
  if (count == getNumWorkerThreads()) return;
  stopWorkers();
  startWorkers(count);
}

int TheoraVideoManager::getNumWorkerThreads() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(workers_.size());
}

bool TheoraVideoManager::threaded() const { return getNumWorkerThreads() > 0; }

void TheoraVideoManager::wake() {
  std::lock_guard<std::mutex> lock(mutex_);
  changed_.notify_all();
}

void TheoraVideoManager::startWorkers(int count) {
  std::lock_guard<std::mutex> lock(mutex_);
  stopping_ = false;
  for (int i = 0; i < std::clamp(count, 0, kMaxWorkers); ++i) workers_.emplace_back([this] { workerLoop(); });
}

void TheoraVideoManager::stopWorkers() {
  std::vector<std::thread> leaving;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    leaving.swap(workers_);
    changed_.notify_all();
  }
  // Joined outside the lock: each worker needs mutex_ to see stopping_ and return.
  for (std::thread& worker : leaving) worker.join();
  // Clips left by the workers decode inside their own calls until new
  // workers start.
  std::lock_guard<std::mutex> lock(mutex_);
  stopping_ = false;
}

// The next clip, after the last one served, that wants a frame and that no
// other worker holds.
Decodable* TheoraVideoManager::findJob() {
  const size_t count = decodables_.size();
  for (size_t i = 0; i < count; ++i) {
    // With 3 clips and nextJob_ 2, the search starts at index 2; if index 0 (i = 1) is chosen,
    // nextJob_ becomes 1. With no clips the loop never runs, so there is no division by zero.
    Decodable* candidate = decodables_[(nextJob_ + i) % count];
    if (!candidate->claimed && candidate->wantsFrame()) {
      nextJob_ = (nextJob_ + i + 1) % count;
      return candidate;
    }
  }
  return nullptr;
}

void TheoraVideoManager::workerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    Decodable* job = nullptr;
    // findJob, and so each clip's wantsFrame, runs under mutex_.
    changed_.wait(lock, [&] { return stopping_ || (job = findJob()) != nullptr; });
    if (stopping_) return;
    job->claimed = true;
    lock.unlock();
    // Decoding runs unlocked, so other workers and the main thread are not held up by it.
    job->decodeOne();
    lock.lock();
    job->claimed = false;
    // This wakes both the other workers and a destroyVideoClip waiting for the claim to clear.
    changed_.notify_all();
  }
}

// The destructor clears the singleton, so the next manager made can take its place.
void Shutdown() { delete TheoraVideoManager::getSingletonPtr(); }

}  // namespace port::video
