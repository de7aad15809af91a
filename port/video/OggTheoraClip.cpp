/*
 * Plays a Theora stream as a queue of decoded frames against a playback clock. queueMutex_ guards
 * the clock, pause state, queue and end flag, and decodeMutex_ serialises the decoder. Where both
 * are held, decodeMutex_ is taken first. Callers move the clock with update or updateToNextFrame,
 * take a due frame with getNextFrame and release it with popFrame. Each of these then tops up the
 * queue through decodeAhead.
 */
#include "port/video/OggTheoraClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace port::video {

namespace {
// Clock sums of float frame times land just short of a frame's time.
constexpr double kTimeSlack = 1e-5;
// Beyond any frame of a real clip, and still an exact int64_t.
constexpr double kFarFrame = 1e15;
}  // namespace

// The decoder reads the file's headers again from the start, and a file
// rewritten since may hold another picture: the clip's size is always that
// of the frames it gives.
void OggTheoraClip::takePictureSize() {
  width_ = decoder_.width();
  height_ = decoder_.height();
}

std::unique_ptr<OggTheoraClip> OggTheoraClip::Open(std::unique_ptr<TheoraDataSource> source,
                                                   int precachedFrames, Scheduler& scheduler) {
  if (!source || !source->isOpen()) return nullptr;
  std::unique_ptr<OggTheoraClip> clip(new OggTheoraClip(std::move(source), precachedFrames, scheduler));
  if (!clip->decoder_.open()) return nullptr;
  clip->takePictureSize();
  clip->frames_ = clip->decoder_.frameCount();
  clip->fps_ = clip->decoder_.fps();
  // 50 frames at 25 fps gives 2.0 s. An unknown count or rate gives infinity, so neither the clock
  // nor seeks are bounded by it.
  clip->duration_ = clip->fps_ > 0 && clip->frames_ > 0 ? static_cast<double>(clip->frames_) / clip->fps_
                                                         : std::numeric_limits<double>::infinity();
  return clip;
}

int OggTheoraClip::getNumFrames() const {
  // Counts beyond int's range become its maximum; negative counts become 0.
  return static_cast<int>(std::clamp<int64_t>(frames_, 0, std::numeric_limits<int>::max()));
}

// 0 when unknown.
float OggTheoraClip::getDuration() const { return std::isinf(duration_) ? 0.0f : static_cast<float>(duration_); }

// Once decoding has ended, the end is the earlier of the stated duration and the end of the last
// decoded frame, so a clip shorter than its headers claim still finishes.
double OggTheoraClip::endLocked() const { return endOfStream_ ? std::min(duration_, lastFrameEnd_) : duration_; }

// precached_ is at least 1, so at least one frame is always wanted ahead of the clock.
OggTheoraClip::OggTheoraClip(std::unique_ptr<TheoraDataSource> source, int precachedFrames, Scheduler& scheduler)
    : scheduler_(scheduler), source_(std::move(source)), decoder_(*source_),
      precached_(std::max(1, precachedFrames)) {}

void OggTheoraClip::play() {
  std::lock_guard<std::mutex> lock(queueMutex_);
  paused_ = false;
}

void OggTheoraClip::pause() {
  std::lock_guard<std::mutex> lock(queueMutex_);
  paused_ = true;
}

bool OggTheoraClip::isPaused() const {
  std::lock_guard<std::mutex> lock(queueMutex_);
  return paused_;
}

void OggTheoraClip::resetQueueLocked(double time) {
  queue_.clear();
  handedOut_ = nullptr;
  endOfStream_ = false;
  time_ = std::clamp(time, 0.0, duration_);
  // With no frame decoded yet, the end of the last frame is the reset time.
  lastFrameEnd_ = time_;
}

void OggTheoraClip::restart() {
  {
    std::lock_guard<std::mutex> decode(decodeMutex_);
    // Rewinds under the decoder lock only; a failed rewind leaves the clip at end of stream at
    // time 0.
    const bool rewound = decoder_.rewind();
    std::lock_guard<std::mutex> lock(queueMutex_);
    resetQueueLocked(0.0);
    endOfStream_ = !rewound;
    if (rewound) takePictureSize();
  }
  decodeAhead();
}

void OggTheoraClip::seek(float seconds) {
  {
    std::lock_guard<std::mutex> decode(decodeMutex_);
    // NaN is the start; the frame is bounded before it becomes an integer.
    const double target = seconds >= 0.0f ? std::min(static_cast<double>(seconds), duration_) : 0.0;
    // The slack absorbs float error: 0.7f times 10 is 6.99999988, which floors to 6 without it and
    // to 7 with it.
    double wanted = std::floor(target * fps_ + kTimeSlack);
    if (!(wanted >= 0.0)) wanted = 0.0;  // NaN: no frame rate and no bound on the time
    int64_t frame = static_cast<int64_t>(std::min(wanted, kFarFrame));
    // A known count clamps to the last frame: seeking to the end of a 50-frame clip targets frame
    // 49.
    if (frames_ > 0) frame = std::min(frame, frames_ - 1);
    const bool found = decoder_.seekToFrame(frame);
    std::lock_guard<std::mutex> lock(queueMutex_);
    resetQueueLocked(target);
    // A failed seek marks end of stream, so isDone can become true.
    endOfStream_ = !found;
    if (found) takePictureSize();
  }
  decodeAhead();
}

void OggTheoraClip::update(float seconds) {
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // speed_ scales elapsed time, and the clock stops at the end rather than passing it.
    if (!paused_) time_ = std::min(time_ + static_cast<double>(seconds) * speed_, endLocked());
  }
  decodeAhead();
}

float OggTheoraClip::updateToNextFrame() {
  // Without a decoding thread, an empty queue is filled here first so there is a frame to step to.
  if (!scheduler_.threaded()) {
    bool empty;
    {
      std::lock_guard<std::mutex> lock(queueMutex_);
      empty = queue_.empty();
    }
    if (empty) decodeOne();
  }
  std::lock_guard<std::mutex> lock(queueMutex_);
  if (queue_.empty()) return 0.0f;
  // Jumps the clock to the front frame's time; a frame already due gives a step of 0.
  const double step = std::max(0.0, queue_.front()->getTimeToDisplay() - time_);
  time_ += step;
  return static_cast<float>(step);
}

TheoraVideoFrame* OggTheoraClip::getNextFrame() {
  TheoraVideoFrame* frame = nullptr;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // Clearing the handed-out frame first lets dropOverdueLocked discard it if it was never
    // popped.
    handedOut_ = nullptr;
    dropOverdueLocked();
    // Only the front is checked: after dropping, it is the newest due frame if any frame is due.
    if (!queue_.empty() && queue_.front()->getTimeToDisplay() <= time_ + kTimeSlack) frame = queue_.front().get();
    handedOut_ = frame;
  }
  if (frame == nullptr) decodeAhead();
  return frame;
}

void OggTheoraClip::popFrame() {
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // The handed-out frame is removed wherever it now sits; with none handed out, the front goes.
    auto it = std::find_if(queue_.begin(), queue_.end(), [&](const auto& f) { return f.get() == handedOut_; });
    if (it != queue_.end()) {
      queue_.erase(it);
    } else if (!queue_.empty()) {
      queue_.pop_front();
    }
    handedOut_ = nullptr;
  }
  decodeAhead();
}

bool OggTheoraClip::isDone() const {
  std::lock_guard<std::mutex> lock(queueMutex_);
  return endOfStream_ && time_ + kTimeSlack >= endLocked();
}

float OggTheoraClip::getTimePosition() const {
  std::lock_guard<std::mutex> lock(queueMutex_);
  return static_cast<float>(time_);
}

void OggTheoraClip::setPlaybackSpeed(float speed) {
  std::lock_guard<std::mutex> lock(queueMutex_);
  speed_ = speed;
}

float OggTheoraClip::getPlaybackSpeed() const {
  std::lock_guard<std::mutex> lock(queueMutex_);
  return speed_;
}

void OggTheoraClip::setNumPrecachedFrames(int count) {
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    precached_ = std::max(1, count);
  }
  decodeAhead();
}

int OggTheoraClip::getNumPrecachedFrames() const {
  std::lock_guard<std::mutex> lock(queueMutex_);
  return precached_;
}

// Frames older than the newest one whose time has come will never be shown;
// the one handed to the main thread stays until it is popped.
void OggTheoraClip::dropOverdueLocked() {
  size_t newestDue = 0;
  bool anyDue = false;
  for (size_t i = 0; i < queue_.size(); ++i) {
    if (queue_[i]->getTimeToDisplay() <= time_ + kTimeSlack) {
      newestDue = i;
      anyDue = true;
    }
  }
  if (!anyDue) return;
  // Clock 1.25 with frames at 1.0, 1.1, 1.2 and 1.3 gives newestDue 2, so the first two are
  // erased. A handed-out frame among them is stepped over by kept instead.
  for (size_t i = 0, kept = 0; i < newestDue; ++i) {
    if (queue_[kept].get() == handedOut_) {
      ++kept;
    } else {
      queue_.erase(queue_.begin() + static_cast<ptrdiff_t>(kept));
    }
  }
}

bool OggTheoraClip::wantsFrameLocked() const {
  if (endOfStream_) return false;
  // Only frames still in the future count toward the precache target.
  const auto ahead = std::count_if(queue_.begin(), queue_.end(), [&](const auto& f) {
    return f->getTimeToDisplay() > time_ + kTimeSlack;
  });
  return ahead < precached_;
}

bool OggTheoraClip::wantsFrame() const {
  std::lock_guard<std::mutex> lock(queueMutex_);
  return wantsFrameLocked();
}

void OggTheoraClip::decodeOne() {
  std::lock_guard<std::mutex> decode(decodeMutex_);
  // Rechecked under the decoder lock, since the queue may have filled since the caller looked.
  if (!wantsFrame()) return;
  // Decodes with only decodeMutex_ held, so other threads can use the queue meanwhile.
  std::unique_ptr<TheoraVideoFrame> frame = decoder_.decodeNext();
  std::lock_guard<std::mutex> lock(queueMutex_);
  if (!frame) {
    endOfStream_ = true;
    return;
  }
  // One frame period after its display time: a frame at 1.9 s at 10 fps ends at 2.0 s.
  lastFrameEnd_ = frame->getTimeToDisplay() + (fps_ > 0 ? 1.0 / fps_ : 0.0);
  queue_.push_back(std::move(frame));
  dropOverdueLocked();
}

void OggTheoraClip::decodeAhead() {
  // A threaded scheduler is only woken. Otherwise frames are decoded inline on the calling thread
  // until enough lie ahead or the stream ends.
  if (scheduler_.threaded()) {
    scheduler_.wake();
    return;
  }
  while (wantsFrame()) decodeOne();
}

}  // namespace port::video
