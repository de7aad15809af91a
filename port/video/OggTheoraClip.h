#pragma once
// The clip the manager makes on an Ogg/Theora source. Its clock and frame
// queue belong to the main thread and the workers under the queue lock;
// its decoder is used under the decode lock by one thread at a time (a
// worker, or the main thread itself when there are no workers).
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "port/video/DataSource.h"
#include "port/video/Scheduling.h"
#include "port/video/StreamDecoder.h"
#include "port/video/VideoClip.h"

namespace port::video {

class OggTheoraClip final : public TheoraVideoClip, public Decodable {
 public:
  // Null when the source holds no complete Theora stream.
  static std::unique_ptr<OggTheoraClip> Open(std::unique_ptr<TheoraDataSource> source, int precachedFrames,
                                             Scheduler& scheduler);

  const std::string& getName() const override { return source_->getFilename(); }
  int getWidth() const override { return width_; }
  int getHeight() const override { return height_; }
  int getNumFrames() const override;
  float getFPS() const override { return static_cast<float>(fps_); }

  void play() override;
  void pause() override;
  bool isPaused() const override;
  void restart() override;
  void update(float seconds) override;
  float updateToNextFrame() override;
  TheoraVideoFrame* getNextFrame() override;
  void popFrame() override;
  bool isDone() const override;
  void seek(float seconds) override;
  float getTimePosition() const override;
  float getDuration() const override;
  void setPlaybackSpeed(float speed) override;
  float getPlaybackSpeed() const override;
  void setNumPrecachedFrames(int count) override;
  int getNumPrecachedFrames() const override;

  bool wantsFrame() const override;
  void decodeOne() override;

 private:
  OggTheoraClip(std::unique_ptr<TheoraDataSource> source, int precachedFrames, Scheduler& scheduler);
  bool wantsFrameLocked() const;
  void dropOverdueLocked();
  // Fills the queue now (no workers) or lets a worker do it.
  void decodeAhead();
  void resetQueueLocked(double time);
  // Under the decode lock, from the main thread.
  void takePictureSize();
  // Where the clock stops: the duration, or the end of the last frame once
  // the decoder reached the end of the stream, if that comes first.
  double endLocked() const;

  Scheduler& scheduler_;
  std::unique_ptr<TheoraDataSource> source_;

  std::mutex decodeMutex_;
  StreamDecoder decoder_;  // under decodeMutex_

  mutable std::mutex queueMutex_;  // everything below
  std::deque<std::unique_ptr<TheoraVideoFrame>> queue_;
  TheoraVideoFrame* handedOut_ = nullptr;
  double time_ = 0;
  float speed_ = 1.0f;
  bool paused_ = false;
  bool endOfStream_ = false;
  double lastFrameEnd_ = 0;  // of the newest frame decoded, or the time of the last reset
  int precached_;

  int width_ = 0;
  int height_ = 0;
  // A damaged last page can give any count: 0 (or less) means unknown, and
  // the duration is then unbounded.
  int64_t frames_ = 0;
  double fps_ = 0;
  double duration_ = 0;
};

}  // namespace port::video
