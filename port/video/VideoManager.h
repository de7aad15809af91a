#pragma once
// The process-wide video manager: makes and destroys clips and runs the
// worker threads that decode them. Clips are driven from the main thread.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "port/video/DataSource.h"
#include "port/video/Scheduling.h"
#include "port/video/VideoClip.h"

namespace port::video {

// Frames as 4-byte pixels B, G, R, X: the one output mode there is.
constexpr int kOutputModeBgrx = 5;

struct Settings {
  static constexpr int kUnset = -1;
  // When set, the worker count of every manager made from now on, whatever
  // its maker asks; 0 decodes inside the clip's calls (tests set it).
  static int workers;
};

class TheoraVideoManager : private Scheduler {
 public:
  explicit TheoraVideoManager(int workerThreads = 1);
  // Destroys the clips still alive and joins the workers.
  ~TheoraVideoManager() override;
  TheoraVideoManager(const TheoraVideoManager&) = delete;
  TheoraVideoManager& operator=(const TheoraVideoManager&) = delete;

  // The first manager made and not yet destroyed, or null.
  static TheoraVideoManager* getSingletonPtr();

  // Takes the source. Null when the source is not open, holds no complete
  // Theora stream, or another output mode or a power-of-two stride is asked.
  TheoraVideoClip* createVideoClip(TheoraDataSource* source, int outputMode = kOutputModeBgrx,
                                   int numPrecachedFrames = 8, bool usePower2Stride = false);
  // Waits for a worker still decoding the clip, then deletes it.
  void destroyVideoClip(TheoraVideoClip* clip);

  // 0 to 16; ignored while Settings::workers is 0.
  void setNumWorkerThreads(int count);
  int getNumWorkerThreads() const;

  // Tests make clips of their own: the maker gets each source and answers
  // the clip (null: failure). Returns the maker it replaces.
  using ClipMaker = std::function<std::unique_ptr<TheoraVideoClip>(std::unique_ptr<TheoraDataSource>, int)>;
  static ClipMaker SetClipMaker(ClipMaker maker);

 private:
  bool threaded() const override;
  void wake() override;
  void startWorkers(int count);
  void stopWorkers();
  void workerLoop();
  Decodable* findJob();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<TheoraVideoClip>> clips_;
  std::vector<Decodable*> decodables_;
  size_t nextJob_ = 0;
  std::vector<std::thread> workers_;
  bool stopping_ = false;
};

// Engine teardown: the manager goes with its workers, before static
// destruction. A later video entity makes a new one.
void Shutdown();

}  // namespace port::video
